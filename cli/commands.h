#pragma once
// The tool's commands. Each takes its own name as argv[0] and returns the
// process's exit code (see report.h).

int run_stats(int argc, char** argv);
int run_evolve(int argc, char** argv);
int run_render(int argc, char** argv);
int run_sheet(int argc, char** argv);
int run_history(int argc, char** argv);
int run_export(int argc, char** argv);
int run_lineage(int argc, char** argv);
int run_animate(int argc, char** argv);
int run_timelapse(int argc, char** argv);
int run_favourites(int argc, char** argv);
int run_gallery(int argc, char** argv);
