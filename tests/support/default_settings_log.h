#pragma once
// The twelve lines a new population logs at the default settings, as the
// settings' writer and the New Population command both give them.

inline constexpr const char* kDefaultSettingsLog = "PCROSS    = 0.800000\n"
                                                   "PCOLOR    = 0.100000\n"
                                                   "PMUTATE   = 0.200000\n"
                                                   "PFNODE    = 0.750000\n"
                                                   "MAX_CHILD = 4\n"
                                                   "MAX_DEPTH = 9\n"
                                                   "FWDMULT   = 0.500000\n"
                                                   "TURNMULT   = 0.300000\n"
                                                   "LOOPMULT   = 0.200000\n"
                                                   "CLRMULT   = 0.100000\n"
                                                   "RPTMULT   = 0.100000\n"
                                                   "REPMULT   = 0.050000\n";
