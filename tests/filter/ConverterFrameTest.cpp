/*
 * Checks when PrintableDataConverter's queued output reaches its destination, using a scratch file
 * behind a FileHandle. Queued text waits in the write buffer until it is flushed by hand or has
 * grown to 4096 bytes.
 */
#include "FileHandle.hpp"
#include "FilterRun.hpp"
#include "PrintableDataConverter.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orv;

namespace {

using namespace std::string_literals;

TEST(ConverterFrame, QueuedLinesLoseTheirZeroByte) {
    ScratchDirectory tmp;
    int fd = open(tmp.file("out").c_str(), O_WRONLY | O_CREAT, 0600);
    PrintableDataConverter converter;
    converter.setDestination(std::make_shared<FileHandle>(fd, true, "out"));
    // The s suffix keeps the zero byte in the string; as a plain C string the text would end
    // before it.
    converter.queueToWriteData("abc\n\0"s);
    converter.queueToWriteString("caf\xc3\xa9\n");
    converter.flushWriteBuffer();
    EXPECT_EQ(readFile(tmp.file("out")), "abc\ncaf\xc3\xa9\n");
}

TEST(ConverterFrame, FlushesAtFourKilobytes) {
    ScratchDirectory tmp;
    int fd = open(tmp.file("out").c_str(), O_WRONLY | O_CREAT, 0600);
    PrintableDataConverter converter;
    converter.setDestination(std::make_shared<FileHandle>(fd, true, "out"));
    // One byte short of 4096 stays in memory; the next byte completes the block, and all 4096 are
    // written at once.
    converter.queueToWriteData(std::string(4095, 'a'));
    EXPECT_EQ(readFile(tmp.file("out")).size(), 0u);
    converter.queueToWriteData("b");
    EXPECT_EQ(readFile(tmp.file("out")).size(), 4096u);
    EXPECT_TRUE(converter.writeBuffer.empty());
}

// No reader is set, so convertPrintable has no input and must leave the file empty.
TEST(ConverterFrame, WithoutReaderNothingHappens) {
    ScratchDirectory tmp;
    int fd = open(tmp.file("out").c_str(), O_WRONLY | O_CREAT, 0600);
    PrintableDataConverter converter;
    converter.setDestination(std::make_shared<FileHandle>(fd, true, "out"));
    converter.convertPrintable();
    EXPECT_EQ(readFile(tmp.file("out")), "");
}

} // namespace
