/*
 * Reads the update history and searches for updates through the system update agent's automation
 * objects, calling every member by name through IDispatch. TAgentDispatch owns one IDispatch
 * reference and wraps Invoke, typed property reads and _NewEnum enumeration, turning failures into
 * text in AError. Each public call creates a fresh Microsoft.Update.Session, asks it for a
 * searcher, and walks the returned collection, copying each item's properties into plain records.
 * A missing or unconvertible property becomes empty, zero or false instead of failing the call.
 */
#include "platform/updates/SystemUpdateAgent.h"
#include <windows.h>
#include <oleauto.h>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include "platform/base/ErrorText.h"

namespace vantora {

namespace {

// One automation object; calls by name, failures as text.
class TAgentDispatch {
public:
    TAgentDispatch() = default;
    // Takes over the caller's reference without an AddRef, and the destructor releases it once.
    explicit TAgentDispatch(IDispatch* AObject) : FObject(AObject) {}
    TAgentDispatch(const TAgentDispatch&) = delete;
    TAgentDispatch& operator=(const TAgentDispatch&) = delete;
    // The moved-from object is left empty so that only one destructor releases the reference.
    TAgentDispatch(TAgentDispatch&& AOther) noexcept : FObject(std::exchange(AOther.FObject, nullptr)) {}
    TAgentDispatch& operator=(TAgentDispatch&& AOther) noexcept {
        // Swapping hands this object's old reference to AOther, whose destructor releases it.
        std::swap(FObject, AOther.FObject);
        return *this;
    }
    ~TAgentDispatch() {
        if (FObject) FObject->Release();
    }
    explicit operator bool() const noexcept { return FObject != nullptr; }

    // Invokes AName (a method or a property get/put) with AArgs in their natural order.
    bool Invoke(const wchar_t* AName, WORD AFlags, std::vector<VARIANT> AArgs, VARIANT& AResult,
                std::wstring& AError) const {
        // AResult is initialised before any return, so the caller can clear it on either outcome.
        VariantInit(&AResult);
        if (!FObject) {
            AError = std::wstring(L"No object for ") + AName + L".";
            return false;
        }
        DISPID id = 0;
        LPOLESTR name = const_cast<LPOLESTR>(AName);
        // A name the object does not have fails here and produces the error text below.
        HRESULT hr = FObject->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
        if (SUCCEEDED(hr)) {
            std::reverse(AArgs.begin(), AArgs.end()); // IDispatch takes the last argument first
            DISPPARAMS params{AArgs.data(), nullptr, static_cast<UINT>(AArgs.size()), 0};
            DISPID put = DISPID_PROPERTYPUT;
            // A property put must pass DISPID_PROPERTYPUT as its single named argument, and it
            // returns no result.
            if (AFlags == DISPATCH_PROPERTYPUT) {
                params.rgdispidNamedArgs = &put;
                params.cNamedArgs = 1;
            }
            hr = FObject->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, AFlags, &params,
                                 AFlags == DISPATCH_PROPERTYPUT ? nullptr : &AResult, nullptr, nullptr);
        }
        // For example, a failing "Search" call yields "Search: " followed by ErrorText of the
        // HRESULT.
        if (FAILED(hr)) AError = std::wstring(AName) + L": " + ErrorText(static_cast<DWORD>(hr));
        return SUCCEEDED(hr);
    }
    bool Get(const wchar_t* AName, VARIANT& AResult, std::wstring& AError) const {
        // Both flags let the name be either a property or a method with no arguments.
        return Invoke(AName, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, AResult, AError);
    }
    // A property or method result that is an object.
    bool Object(const wchar_t* AName, std::vector<VARIANT> AArgs, TAgentDispatch& AObject,
                std::wstring& AError) const {
        VARIANT v;
        if (!Invoke(AName, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(AArgs), v, AError)) return false;
        // A result that is empty or not an object is cleared here, which releases whatever it
        // held.
        if (V_VT(&v) != VT_DISPATCH || !V_DISPATCH(&v)) {
            VariantClear(&v);
            AError = std::wstring(AName) + L": no object.";
            return false;
        }
        AObject = TAgentDispatch(V_DISPATCH(&v)); // takes the reference
        return true;
    }
    // A property converted to AType; false (and nothing read) when the object lacks it.
    bool Value(const wchar_t* AName, VARTYPE AType, VARIANT& AResult) const {
        // The error text is dropped, since a missing property is a normal case for the callers.
        std::wstring ignored;
        VARIANT v;
        if (!Get(AName, v, ignored)) return false;
        // AResult must already be initialised, as Text, Integer, Boolean and Date each do, because
        // the conversion writes into it.
        const bool ok = SUCCEEDED(VariantChangeType(&AResult, &v, 0, AType));
        VariantClear(&v);
        return ok;
    }
    std::wstring Text(const wchar_t* AName) const {
        VARIANT v;
        VariantInit(&v);
        if (!Value(AName, VT_BSTR, v)) return {};
        // The length comes from SysStringLen, not from the first null, so embedded nulls are kept.
        std::wstring text = V_BSTR(&v) ? std::wstring(V_BSTR(&v), SysStringLen(V_BSTR(&v))) : std::wstring();
        VariantClear(&v);
        return text;
    }
    std::optional<std::int64_t> Integer(const wchar_t* AName) const {
        VARIANT v;
        VariantInit(&v);
        if (!Value(AName, VT_I8, v)) return std::nullopt;
        // A VT_I8 value holds no resource, so v needs no clearing.
        return V_I8(&v);
    }
    bool Boolean(const wchar_t* AName) const {
        VARIANT v;
        VariantInit(&v);
        return Value(AName, VT_BOOL, v) && V_BOOL(&v) != VARIANT_FALSE;
    }
    double Date(const wchar_t* AName) const {
        VARIANT v;
        VariantInit(&v);
        // Gives 0.0 when the property is missing.
        return Value(AName, VT_DATE, v) ? V_DATE(&v) : 0.0;
    }
    // Every item of a collection, through its _NewEnum.
    bool ForEach(const std::function<void(VARIANT&)>& AVisit, std::wstring& AError) const {
        VARIANT e;
        if (!Invoke(L"_NewEnum", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, e, AError)) return false;
        IEnumVARIANT* items = nullptr;
        // _NewEnum may return either IUnknown or IDispatch, and both are asked for IEnumVARIANT.
        HRESULT hr = V_VT(&e) == VT_UNKNOWN || V_VT(&e) == VT_DISPATCH
                         ? V_UNKNOWN(&e)->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items))
                         : E_NOINTERFACE;
        VariantClear(&e);
        if (FAILED(hr)) {
            AError = L"_NewEnum: " + ErrorText(static_cast<DWORD>(hr));
            return false;
        }
        VARIANT item;
        VariantInit(&item);
        // Items are fetched one at a time until Next stops returning S_OK. Each item is cleared
        // after its visit, so AVisit must copy what it keeps.
        while (items->Next(1, &item, nullptr) == S_OK) {
            AVisit(item);
            VariantClear(&item);
        }
        items->Release();
        return true;
    }

private:
    IDispatch* FObject = nullptr;
};

// Builds a 32-bit integer argument. It owns no resource, so it can be passed by value.
VARIANT AgentIntArg(std::int32_t AValue) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = AValue;
    return v;
}

class TSystemUpdateAgent final : public IUpdateAgent {
public:
    bool ReadHistory(std::vector<TUpdateHistoryRecord>& AHistory, std::wstring& AError) override {
        TAgentDispatch searcher;
        if (!Searcher(searcher, AError)) return false;
        VARIANT count;
        if (!searcher.Invoke(L"GetTotalHistoryCount", DISPATCH_METHOD, {}, count, AError)) return false;
        VARIANT n;
        VariantInit(&n);
        // A count that cannot be converted, or is zero or less, ends the call with success and no
        // entries.
        const bool counted = SUCCEEDED(VariantChangeType(&n, &count, 0, VT_I4));
        VariantClear(&count);
        if (!counted || V_I4(&n) <= 0) return true;
        TAgentDispatch entries;
        // QueryHistory takes a start index and a count; here it starts at 0 and asks for every
        // entry.
        if (!searcher.Object(L"QueryHistory", {AgentIntArg(0), AgentIntArg(V_I4(&n))}, entries, AError))
            return false;
        return entries.ForEach(
            [&](VARIANT& AItem) {
                if (V_VT(&AItem) != VT_DISPATCH || !V_DISPATCH(&AItem)) return;
                // ForEach clears AItem after the visit, so an extra reference is taken for the
                // wrapper to own and release.
                V_DISPATCH(&AItem)->AddRef();
                const TAgentDispatch entry(V_DISPATCH(&AItem));
                AHistory.push_back(
                    {.Title = entry.Text(L"Title"),
                     .Description = entry.Text(L"Description"),
                     .InstallDate = entry.Date(L"Date"),
                     .Operation = static_cast<std::int32_t>(entry.Integer(L"Operation").value_or(0)),
                     .ResultCode = static_cast<std::int32_t>(entry.Integer(L"ResultCode").value_or(0))});
            },
            AError);
    }

    bool Search(bool AOnline, const std::wstring& ACriteria, std::vector<TAgentUpdate>& AUpdates,
                std::wstring& AError) override {
        TAgentDispatch searcher;
        if (!Searcher(searcher, AError)) return false;
        VARIANT online, ignored;
        VariantInit(&online);
        V_VT(&online) = VT_BOOL;
        V_BOOL(&online) = AOnline ? VARIANT_TRUE : VARIANT_FALSE;
        // The searcher's Online property is set by a property put before the search runs.
        if (!searcher.Invoke(L"Online", DISPATCH_PROPERTYPUT, {online}, ignored, AError)) return false;
        VARIANT criteria;
        VariantInit(&criteria);
        V_VT(&criteria) = VT_BSTR;
        V_BSTR(&criteria) = SysAllocString(ACriteria.c_str());
        TAgentDispatch result, updates;
        const bool searched = searcher.Object(L"Search", {criteria}, result, AError);
        // The criteria BSTR is freed once the call returns, whether or not the search succeeded.
        VariantClear(&criteria);
        // The search returns an object whose Updates property holds the collection that is walked
        // below.
        if (!searched || !result.Object(L"Updates", {}, updates, AError)) return false;
        return updates.ForEach(
            [&](VARIANT& AItem) {
                if (V_VT(&AItem) != VT_DISPATCH || !V_DISPATCH(&AItem)) return;
                V_DISPATCH(&AItem)->AddRef();
                const TAgentDispatch update(V_DISPATCH(&AItem));
                TAgentUpdate u;
                u.Title = update.Text(L"Title");
                // Type and DeploymentAction are set only when they can be read, so TAgentUpdate's
                // own defaults stay otherwise.
                if (auto type = update.Integer(L"Type")) u.Type = static_cast<std::int32_t>(*type);
                u.Description = update.Text(L"Description");
                TAgentDispatch kbs;
                std::wstring kbError;
                // KB article ids are optional: their errors go into kbError and do not fail the
                // search.
                if (update.Object(L"KBArticleIDs", {}, kbs, kbError))
                    kbs.ForEach(
                        [&](VARIANT& AId) {
                            VARIANT text;
                            VariantInit(&text);
                            if (SUCCEEDED(VariantChangeType(&text, &AId, 0, VT_BSTR)) && V_BSTR(&text))
                                u.KBArticleIDs.emplace_back(V_BSTR(&text));
                            VariantClear(&text);
                        },
                        kbError);
                u.MsrcSeverity = update.Text(L"MsrcSeverity");
                u.MaxDownloadSize = static_cast<std::uint64_t>(
                    std::max<std::int64_t>(0, update.Integer(L"MaxDownloadSize").value_or(0)));
                u.IsHidden = update.Boolean(L"IsHidden");
                u.IsDownloaded = update.Boolean(L"IsDownloaded");
                u.IsInstalled = update.Boolean(L"IsInstalled");
                u.IsMandatory = update.Boolean(L"IsMandatory");
                u.IsUnInstallable = update.Boolean(L"IsUnInstallable");
                if (auto action = update.Integer(L"DeploymentAction"))
                    u.DeploymentAction = static_cast<std::int32_t>(*action);
                u.DeadLine = update.Date(L"DeadLine");
                AUpdates.push_back(std::move(u));
            },
            AError);
    }

private:
    // Creates the session either in-process or as a local server. owner releases the session's
    // reference when it leaves scope at return.
    static bool Searcher(TAgentDispatch& ASearcher, std::wstring& AError) {
        CLSID clsid{};
        HRESULT hr = CLSIDFromProgID(L"Microsoft.Update.Session", &clsid);
        IDispatch* session = nullptr;
        if (SUCCEEDED(hr))
            hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                  reinterpret_cast<void**>(&session));
        if (FAILED(hr)) {
            AError = L"Microsoft.Update.Session: " + ErrorText(static_cast<DWORD>(hr));
            return false;
        }
        const TAgentDispatch owner(session);
        return owner.Object(L"CreateUpdateSearcher", {}, ASearcher, AError);
    }
};

} // namespace

std::shared_ptr<IUpdateAgent> SystemUpdateAgent() {
    return std::make_shared<TSystemUpdateAgent>();
}

} // namespace vantora
