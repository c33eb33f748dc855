// The numbered two-column list of up to 40 fields shown on design screens.
#pragma once
