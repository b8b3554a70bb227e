/*
 * Runs one WQL query through the in-process WMI locator and flattens each returned object into a
 * map from the asked property names to their text. The steps run in a fixed order: locator,
 * namespace connection, proxy security, a forward-only query, then one object per Next call. Any
 * failure before the loop returns the list as it stands, which is still empty. Two small holders
 * free the BSTRs and VARIANTs on every exit path.
 */
#include "platform/system/WmiQuery.h"
#include <windows.h>
#include <wbemcli.h>
#include <wrl/client.h>
#include "platform/base/SystemLibrary.h"

namespace vantora {

namespace {

using Microsoft::WRL::ComPtr;

// Owns one BSTR for the call that takes it and frees it at scope end. Copying is deleted so that
// the string is freed only once.
struct TWmiBstr {
    explicit TWmiBstr(const wchar_t* AText) : Value(::SysAllocString(AText)) {}
    ~TWmiBstr() { ::SysFreeString(Value); }
    TWmiBstr(const TWmiBstr&) = delete;
    TWmiBstr& operator=(const TWmiBstr&) = delete;
    BSTR Value;
};

// Owns a VARIANT: it is initialised on construction and cleared on destruction, so the BSTR made
// by the type change below is released for each property.
struct TWmiVariant {
    TWmiVariant() { ::VariantInit(&Value); }
    ~TWmiVariant() { ::VariantClear(&Value); }
    TWmiVariant(const TWmiVariant&) = delete;
    TWmiVariant& operator=(const TWmiVariant&) = delete;
    VARIANT Value;
};

} // namespace

std::vector<TWmiRow> WmiQuery(const wchar_t* ANamespace, const wchar_t* AQuery,
                              const std::vector<std::wstring>& AProperties) {
    std::vector<TWmiRow> rows;
    // Wine's instrumentation provider runs inside this process and imports the display stack: any query,
    // even one of a namespace it lacks, loaded dxgi, wined3d and opengl32 for good (a bare program's private
    // memory went from 2.7 to 8.9 MB), and Wine answers none of the classes the inventory asks for.
    if (IsRunningUnderWine()) return rows;
    ComPtr<IWbemLocator> locator;
    if (FAILED(::CoCreateInstance(__uuidof(WbemLocator), nullptr, CLSCTX_INPROC_SERVER,
                                  __uuidof(IWbemLocator), reinterpret_cast<void**>(locator.GetAddressOf()))))
        return rows;
    ComPtr<IWbemServices> services;
    const TWmiBstr ns(ANamespace);
    if (FAILED(locator->ConnectServer(ns.Value, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                      services.GetAddressOf())))
        return rows;
    ::CoSetProxyBlanket(services.Get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                        RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
    const TWmiBstr language(L"WQL"), text(AQuery);
    ComPtr<IEnumWbemClassObject> found;
    // Forward-only with immediate return: the enumerator hands out rows as they arrive and cannot
    // be rewound.
    if (FAILED(services->ExecQuery(language.Value, text.Value,
                                   WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                                   found.GetAddressOf())))
        return rows;
    for (;;) {
        ComPtr<IWbemClassObject> row;
        ULONG count = 0;
        // Asks for one object at a time and waits without a limit. A failure or a count of zero
        // ends the loop and keeps the rows already read.
        if (FAILED(found->Next(WBEM_INFINITE, 1, row.GetAddressOf(), &count)) || count == 0) break;
        TWmiRow out;
        for (const std::wstring& name : AProperties) {
            TWmiVariant v;
            // A property that the class lacks, or that is null or empty, is skipped, so a row
            // holds only the names that came back with a value.
            if (FAILED(row->Get(name.c_str(), 0, &v.Value, nullptr, nullptr))) continue;
            if (v.Value.vt == VT_NULL || v.Value.vt == VT_EMPTY) continue;
            // Converts in place to text, so numbers and booleans arrive in their string form. A
            // failed conversion leaves the name out of the row.
            if (SUCCEEDED(::VariantChangeType(&v.Value, &v.Value, 0, VT_BSTR)) && v.Value.bstrVal)
                out[name] = v.Value.bstrVal;
        }
        // A row is kept even when none of its properties were set, so the number of rows matches
        // the number of objects returned.
        rows.push_back(std::move(out));
    }
    return rows;
}

} // namespace vantora
