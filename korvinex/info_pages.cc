/*
 * Holds the introductory text as a fixed table of pages and shows it one page at a time. The
 * display loop fetches each page through the same accessor that tests use to measure the lines, so
 * both see identical text. Page numbers start at 1 outside and are turned into table indexes in
 * that accessor. The table takes its size from the page count in the header: a larger count
 * without new text would give empty pages, and more text than the count would not compile.
 */
#include "korvinex/info_pages.h"

#include <array>
#include <vector>

#include "common/console.h"

namespace korvinex::main_program {

namespace {

// Each line fits between column 10 and the frame at column 79.
const std::array<std::vector<std::string_view>, kInfoPageCount> kPages = {{
    {
        "WHAT KORVINEX IS",
        "",
        "KORVINEX keeps and processes data files of plain text records:",
        "one record per line, fields separated by commas, a field that",
        "holds a comma enclosed in double quotes. This is the form that",
        "word processors read for a letter merge, so every file KORVINEX",
        "writes can go straight into a mail merge, and any file of that",
        "form, from any program, can be processed.",
        "",
        "A record holds up to 40 fields. KORVINEX finds the number of",
        "fields from the first record of the file itself; the names of",
        "the fields (the prompts) are kept in separate prompt files.",
        "Only the last field is declared numeric or character; any",
        "field can be sorted or tested as a number or as text.",
        "",
        "Everything is done from menus and questions on the bottom line",
        "of the screen. ESC at most questions returns to the main menu.",
    },
    {
        "SORTING, MERGING AND SELECTING  (Main menu options 1, 2, 3)",
        "",
        "Option 1 sorts a file, or sorts two files of the same layout",
        "and merges them into one, on up to three fields: ascending or",
        "descending, as characters or as numbers. A field number may be",
        "followed by a letter:  L  sorts on the last name of a full name,",
        "Z  on the ZIP code of 'City, State Zip',  D  on a date written",
        "MM/DD/YY and  E  on a date written DD/MM/YY.",
        "",
        "Option 2 copies to a new file the records that pass a test on",
        "one field: equal, greater, less, between two values, in a list",
        "of values, or containing all or any of up to five patterns;",
        "or the records at chosen record numbers; or the records you",
        "pick yourself one by one. Tests can include or exclude, and the",
        "records left out can go to a file of their own.",
        "",
        "Option 3 sorts and selects in one job.",
    },
    {
        "REPORTS, LABELS AND NEW FIELDS  (Main menu options 4, 5)",
        "",
        "Option 4 lists the records of one or two files on the screen,",
        "on the printer or into a disk file: line listings and designed",
        "reports with totals and subtotals, mailing labels (one across,",
        "or 2 to 4 across through the QVLAYOUT program), and a tabular",
        "block format that wraps long fields. Report designs can be",
        "saved in files and used again.",
        "",
        "Option 5 copies a file to a new file with new fields added at",
        "the end of every record: a total of fields, blank fields, a",
        "calculated or factored value, a running total, two fields",
        "joined together, one value typed in once for every record, or",
        "the last name taken from a full name.",
    },
    {
        "ENTERING AND UPDATING DATA  (Main menu options 6, 7, 8, 9, 10)",
        "",
        "Option 6 creates a new file: you name its fields and then key",
        "in the records. Option 7 adds new records to an existing file.",
        "Both can print each record as a label or in full as you go.",
        "",
        "Option 8 copies some of the fields of every record, in the",
        "order you choose, to a new file.",
        "",
        "Option 9 changes records of a fixed-length file in place by",
        "record number, or finds them by a key field through an index",
        "held in memory. Option 10 makes the fixed-length copy of any",
        "file that option 9 needs; options 1, 2 and 3 can also write",
        "fixed-length records.",
        "",
        "Option 11 lets you change the data disks in any drive.",
    },
    {
        "FILE NAMES AND THE WORK DRIVE",
        "",
        "File names are typed as on DOS: CUST.DAT for a file in the",
        "current folder, B:CUST.DAT for a file on drive B, and paths",
        "such as \\DATA\\CUST.DAT or ..\\CUST.DAT. Upper and lower case",
        "letters name the same file.",
        "",
        "Sorting and selecting need room for work files on a drive you",
        "choose; they are removed when the job is done.",
        "",
        "Type  //  instead of a file name to reach the command processor",
        "(for example to list the files of a folder); type EXIT there",
        "to come back to the same question.",
        "",
        "Jobs write their results to a new file and leave the input",
        "as it was; only option 7 (adding records) and option 9",
        "(updating in place) change the file you name.",
    },
}};

constexpr std::string_view kContinue = "Touch RETURN to CONTINUE";
constexpr std::string_view kLastPage = "Touch RETURN to FOR MAIN MENU";

}  // namespace

// Page 1 is index 0. The checked at() throws std::out_of_range for page 6, and for page 0 too,
// because -1 becomes a huge unsigned index. The span refers to the static table without copying
// it, so it stays valid while the program runs, but it must not be requested during static
// initialization of another source file, when the table may not be built yet.
std::span<const std::string_view> infoPage(int page) { return kPages.at(page - 1); }

// Runs through the pages in order and returns after the RETURN on the last one; there is no way
// back to an earlier page.
void showInfoPages() {
  Console& c = console();
  for (int page = 1; page <= kInfoPageCount; ++page) {
    // Pages differ in length: page 2 fills rows 2 to 18 and page 3 ends at row 15, so without
    // clearing, three old rows would remain under the new text.
    c.clearScreen();
    // The frame takes rows 0 to 23 and columns 0 to 79, and is drawn first because the prompt is
    // later written over its bottom edge.
    c.drawBox(0, 0, 24, 80, 1);
    // Text starts at row 2, so a page of 20 lines ends at row 21, clear of the frame and the
    // prompt.
    int row = 2;
    for (std::string_view line : infoPage(page)) {
      // The row advances for empty strings as well; that is how the blank lines between paragraphs
      // appear. From column 10, a line of 69 characters ends at column 78, just inside the frame.
      c.moveCursor(row++, 10);
      c.printNormal(line);
    }
    // The 24 characters of the CONTINUE prompt fill columns 28 to 51, which centres them in the 80
    // columns.
    c.moveCursor(23, 28);
    c.printAttr(page < kInfoPageCount ? kContinue : kLastPage, 0x70);
    // The typed text is dropped; the call serves only as the pause between pages.
    c.readLineInput();
  }
}

}  // namespace korvinex::main_program
