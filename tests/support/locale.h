// The locale every window test starts from, whatever the machine's: C, with
// a point as decimal separator and no thousands separator.
#pragma once

// Also keeps the test program running when its last window closes.
void pinLocale();
