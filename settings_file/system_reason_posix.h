// The system's own words for an error number, as a text of the window.
#pragma once

#include <QString>

// strerror's message, decoded from the encoding of the user's locale (which
// need not be UTF-8: an ISO-8859-1 French locale says "accordée" in Latin-1).
QString systemReason(int error);
