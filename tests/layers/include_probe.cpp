// One include, named by the probe target: whether it builds says whether the
// target's links expose that header.
#include ZORVANE_PROBE_HEADER
