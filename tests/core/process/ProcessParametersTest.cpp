#include "core/process/ProcessParameters.h"
#include "tests/core/ByteBuffer.h"
#include <gtest/gtest.h>

using namespace vantora;
using vantora::test::TByteBuffer;

namespace {

class ProcessParameters : public testing::TestWithParam<TPointerWidth> {};

} // namespace

TEST_P(ProcessParameters, FollowsBasicInformationToPebToParameters) {
    const TPointerWidth w = GetParam();
    TByteBuffer basic;
    basic.Resize(BasicInformationSize(w));
    basic.Put(w, 0x7FFD'E000, w);
    EXPECT_EQ(PebAddressFromBasicInformation(basic.Bytes, w), 0x7FFD'E000u);
    EXPECT_FALSE(PebAddressFromBasicInformation(std::span(basic.Bytes).first(w), w)); // too short
    basic.Put(w, 0, w);
    EXPECT_FALSE(PebAddressFromBasicInformation(basic.Bytes, w)); // no environment block

    TByteBuffer peb;
    peb.Resize(PebPrefixSize(w));
    peb.Put(w == pw32 ? 0x10 : 0x20, 0x20'0000, w);
    EXPECT_EQ(ParametersAddressFromPeb(peb.Bytes, w), 0x20'0000u);
    EXPECT_FALSE(ParametersAddressFromPeb(std::span(peb.Bytes).first(PebPrefixSize(w) - 1), w));

    // The parameters: image path and command line as counted strings, then the environment address; the
    // environment size far behind them.
    const std::size_t image = w == pw32 ? 0x38 : 0x60, command = w == pw32 ? 0x40 : 0x70;
    const std::size_t env = w == pw32 ? 0x48 : 0x80, envSize = w == pw32 ? 0x290 : 0x3F0;
    TByteBuffer p;
    p.Resize(ParametersFullSize(w));
    p.Put16(image, 40);
    p.Put16(image + 2, 42);
    p.Put(image + w, 0x1000, w);
    p.Put16(command, 100);
    p.Put16(command + 2, 102);
    p.Put(command + w, 0x2000, w);
    p.Put(env, 0x3000, w);
    p.Put(envSize, 5000, w);
    auto full = ParseProcessParameters(p.Bytes, w);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->ImagePathName.Length, 40);
    EXPECT_EQ(full->ImagePathName.Buffer, 0x1000u);
    EXPECT_EQ(full->CommandLine.Length, 100);
    EXPECT_EQ(full->CommandLine.MaximumLength, 102);
    EXPECT_EQ(full->CommandLine.Buffer, 0x2000u);
    EXPECT_EQ(full->Environment, 0x3000u);
    EXPECT_EQ(full->EnvironmentSize, 5000u);
    // A block that ends after the environment address still gives the strings, with an unknown size.
    auto prefix = ParseProcessParameters(std::span(p.Bytes).first(ParametersPrefixSize(w)), w);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->Environment, 0x3000u);
    EXPECT_EQ(prefix->EnvironmentSize, 0u);
    EXPECT_FALSE(ParseProcessParameters(std::span(p.Bytes).first(ParametersPrefixSize(w) - 1), w));
}

INSTANTIATE_TEST_SUITE_P(Widths, ProcessParameters, testing::Values(pw32, pw64),
                         [](const auto& info) { return info.param == pw32 ? "x86" : "x64"; });

TEST(EnvironmentBlock, ListsEntriesAndSkipsDriveDirectories) {
    struct TCase {
        std::u16string Block; // NULs written explicitly
        std::size_t CutBytes; // bytes removed from the end
        std::wstring Expected;
    };
    using namespace std::string_literals;
    const std::vector<TCase> cases = {
        {u"=C:=C:\\x\0A=1\0PATH=C:\\bin\0\0junk\0"s, 0, L"A=1\r\nPATH=C:\\bin"},
        {u"A=1\0B=\u00e9\0\0"s, 0, L"A=1\r\nB=\u00e9"},
        {u"\0A=1\0"s, 0, L""},              // an empty first string ends the block
        {u"A=1\0B=22"s, 0, L"A=1\r\nB=22"}, // no terminator: the end of the data ends it
        {u"A=1\0B=22"s, 1, L"A=1\r\nB=2"},  // odd length: the half character is dropped
        {u"  A=1  \0\0"s, 0, L"A=1"},       // trimmed as a whole
    };
    for (const TCase& c : cases) {
        TByteBuffer b;
        b.AppendText(c.Block, false);
        b.Resize(b.Size() - c.CutBytes);
        EXPECT_EQ(EnvironmentBlockToText(b.Bytes), c.Expected);
    }
}

TEST(EnvironmentBlock, ReadSizeReplacesImplausibleSizes) {
    EXPECT_EQ(EnvironmentReadSize(0), 0xFFFFu);
    EXPECT_EQ(EnvironmentReadSize(0x100001), 0xFFFFu);
    EXPECT_EQ(EnvironmentReadSize(0x100000), 0x100000u);
    EXPECT_EQ(EnvironmentReadSize(4096), 4096u);
}
