// Builds only when the library this object links may see the header named
// by REACHED_HEADER: the layering checks build it against each folder's
// library, expecting the headers of the folders above it to be out of reach.
#include REACHED_HEADER

int reachedHeaderBuilds() { return 0; }
