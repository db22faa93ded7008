/*
 * Passes the command line to orvfilterMain and exits with its result.
 */
#include "FilterEntry.hpp"

int main(int argc, char** argv) {
    return orv::orvfilterMain(argc, argv);
}
