/*
 * Checks that OSVersionFromNumbers maps major, minor and build numbers plus a server flag to
 * TOSVersion values. The same numbers give a desktop or a server value depending on the flag, and
 * 10.0 servers are split by build. Numbers below those listed give osUnknown, and a major of 11
 * still maps to osWin10.
 */
#include "core/base/OSVersion.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(OSVersion, MapsVersionNumbersToGenerations) {
    struct TCase {
        std::uint32_t Major, Minor, Build;
        bool Server;
        TOSVersion Expected;
    };
    const TCase cases[] = {
        {4, 0, 1381, false, osUnknown}, {5, 0, 2195, false, os2K},      {5, 1, 2600, false, osXP},
        {5, 2, 3790, false, osXP},      {5, 2, 3790, true, os2K3},      {6, 0, 6002, false, osVista},
        {6, 0, 6002, true, os2K8},      {6, 1, 7601, false, osSeven},   {6, 1, 7601, true, os2K8R2},
        {6, 2, 9200, false, osWin8},    {6, 2, 9200, true, os2K12},     {6, 3, 9600, false, osBlue},
        {6, 3, 9600, true, os2K12R2},   {10, 0, 19045, false, osWin10}, {10, 0, 14393, true, os2K16},
        {10, 0, 17763, true, os2K19},   {10, 0, 26100, true, os2K19},   {11, 0, 1, false, osWin10},
    };
    // Both 17763 and 26100 server builds map to os2K19, and 5.2 without the server flag maps to
    // osXP.
    for (const TCase& c : cases)
        EXPECT_EQ(OSVersionFromNumbers(c.Major, c.Minor, c.Build, c.Server), c.Expected)
            << c.Major << "." << c.Minor << "." << c.Build << (c.Server ? " server" : "");
}
