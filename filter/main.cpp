#include "FilterEntry.hpp"

int main(int argc, char** argv) {
    return orvfilterMain(argc, argv);
}
