#include "app/standard_streams.h"

// A windowed Windows program has no such descriptors to lose.
void openClosedStandardStreams()
{
}
