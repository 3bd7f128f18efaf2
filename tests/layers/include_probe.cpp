// Compiled as one layer sees the code, with the header one case names: a layer's own and
// lower headers must be found, a higher layer's must not.
#include ESCAPE_PROBE_HEADER
