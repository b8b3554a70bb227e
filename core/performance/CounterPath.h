#pragma once
// Performance counter paths: [\\machine]\object[(instance)]\counter, with "*" as a wildcard instance.
#include <string>
#include <string_view>

namespace vantora {

struct TCounterPathParts {
    std::wstring Machine; // "\\name", or empty
    std::wstring Object;
    std::wstring Instance;
    std::wstring ParentInstance; // never split out: a parent stays part of Instance
    std::wstring Counter;
    int InstanceIndex = 0; // never split out: "#n" stays part of Instance
};

// Splits a path. The counter is the trimmed text after the last "\"; a leading "\\name" is the machine; the
// text after the first "(" up to the last character is the instance (so an instance may hold parentheses).
// A text without any "\" is a bare object name: Object is set and Counter is empty.
TCounterPathParts ParseCounterName(std::wstring_view APath);
// Machine "\" Object ["(" Instance ")"] "\" Counter.
std::wstring MakeCounterName(const TCounterPathParts& AParts);

// APath with "\\" + AComputerName in front when it holds no "\\" yet.
std::wstring CompleteCounterPath(std::wstring_view APath, std::wstring_view AComputerName);

// The object a path names, as the object enumeration wants it: without the machine part, cut at the first
// "(", without a leading "\". A path without an instance part keeps its counter ("Memory\Available Bytes"),
// which names no object.
std::wstring CounterObjectName(std::wstring_view APath);

} // namespace vantora
