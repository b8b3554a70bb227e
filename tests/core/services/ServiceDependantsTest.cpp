#include "core/services/ServiceDependants.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace vantora;

using Names = std::vector<std::wstring>;

TEST(ServiceDependants, WalksChainsDiamondsAndCyclesInStopOrder) {
    // C -> B -> A (chain); D depends on A directly and through B; E on D; X on nothing of ours; F's
    // dependency list names a group "+A", which is not the service A.
    const std::vector<TServiceDependency> graph = {
        {L"A", {}},      {L"D", {L"a", L"B"}}, {L"B", {L"A"}}, {L"C", {L"B"}}, {L"E", {L"D"}},
        {L"F", {L"+A"}}, {L"X", {L"Y"}},       {L"Y", {L"X"}}, // a damaged configuration with a cycle must
                                                               // still end
    };
    EXPECT_EQ(CollectDependants(L"A", graph), (Names{L"E", L"D", L"C", L"B"}));
    EXPECT_EQ(CollectDependants(L"B", graph), (Names{L"E", L"D", L"C"}));
    EXPECT_EQ(CollectDependants(L"C", graph), Names{});
    EXPECT_EQ(CollectDependants(L"X", graph), Names{L"Y"});
    // A rejected dependant is neither listed nor followed.
    EXPECT_EQ(CollectDependants(L"A", graph, [](const std::wstring& n) { return n != L"D"; }),
              (Names{L"C", L"B"}));

    // Every service comes after all of its dependants, whatever the listing order of the graph.
    const Names order = CollectDependants(L"A", graph);
    auto pos = [&](const std::wstring& n) {
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    const auto end = std::ssize(order);
    for (const auto& svc : graph) {
        for (const auto& dep : svc.DependOn) {
            if (pos(svc.Name) < end && pos(dep) < end) {
                EXPECT_LT(pos(svc.Name), pos(dep)) << svc.Name << " on " << dep;
            }
        }
    }
}

TEST(ServiceDependants, ANameThatContainsAnotherIsNotADependant) {
    // "Net" is contained in "NetLogon" and "Netman": only services that name "Net" itself depend on it.
    const std::vector<TServiceDependency> graph = {
        {L"Net", {}},
        {L"UsesNetLogon", {L"NetLogon"}},
        {L"UsesNetman", {L"RpcSs", L"Netman"}},
        {L"UsesNet", {L"RpcSs", L"NET"}},
    };
    EXPECT_EQ(CollectDependants(L"Net", graph), Names{L"UsesNet"});

    EXPECT_TRUE(DependencyListNames(L"RpcSs,NET", L"Net"));
    EXPECT_FALSE(DependencyListNames(L"RpcSs,Netman", L"Net"));
    EXPECT_FALSE(DependencyListNames(L"+Net", L"Net"));
    EXPECT_FALSE(DependencyListNames(L"", L""));
    EXPECT_EQ(SplitDependencyList(L"a,,b,"), (Names{L"a", L"b"}));
}
