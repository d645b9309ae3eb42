#include "ui/shell.h"

int main(int argc, char** argv) {
    return ZorvaneMain(argc, argv);
}
