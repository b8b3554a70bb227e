#pragma once
// The Preferences dialog: five pages of options, each control tied to one key of the application or the
// main window's value set. It reads every value when it opens and writes them back on "OK"; applying them
// is the main window's job.
#include <memory>
#include <string>
#include <vector>
#include "core/preferences/PreferenceKeys.h"
#include "ui/controls/Button.h"
#include "ui/controls/CardPanel.h"
#include "ui/controls/HotKeyEdit.h"
#include "ui/controls/OmniBar.h"
#include "ui/controls/Panel.h"
#include "ui/controls/SpinEdit.h"
#include "ui/controls/StdControls.h"
#include "ui/layout/LMForm.h"

namespace vantora {

class TLayoutManager;
class TLayoutManagerValues;

struct TPrefsStores {
    TLayoutManager* Main = nullptr;      // the main window's value set; its read-only flag is "persistent"
    TLayoutManagerValues* App = nullptr; // the application value set
    std::wstring SettingsFile;
    std::wstring ExePath;
    std::wstring AppDataFolder; // where the program's own settings folders may be removed
};

class Tdlg_kq_Prefs : public TLMForm {
public:
    Tdlg_kq_Prefs(TForm* AOwner, TPrefsStores AStores);

    // Shows a page and its tab.
    void SelectPage(int APage);
    int ActivePage() const { return pc.ActiveCard(); }
    // The check box that edits AKey, or nullptr.
    TCheckBox* CheckOf(std::wstring_view AKey) const;

    TPanel pTabs;
    std::vector<std::unique_ptr<TOmniBar>> FTabs;
    TCardPanel pc;
    TPanel pBottom;
    TButton bOK, bCancel;
    // General
    TLabel lInterval;
    TSpinEdit seInterval;
    TLabel lPEViewer;
    TEdit ePEViewer;
    TButton bPEViewer;
    TCheckBox cbPersistent;
    // Visual
    TLabel lSnapshots;
    TEdit eSnapshots;
    // Hotkeys
    TLabel lWinExp, lProcMon;
    THotKeyEdit hkWinExp, hkProcMon;
    // VirusTotal
    TLabel lApiKey;
    TEdit eApiKey;
    // Sampling
    TLabel lPeriod, lMethod, lFilename, lFilter;
    TSpinEdit sePeriod;
    TComboBox cbMethod;
    TEdit eFilename;
    TButton bFilename;
    TEdit eFilter;

protected:
    void DpiChanged(int AOldDpi, int ANewDpi) override;

private:
    void CreateTabs();
    void CreateChecks();
    void LoadValues();
    // False when a value is refused (a hot key another program holds); the dialog then stays open.
    bool CheckValues();
    void SaveValues();
    // The settings file (and the program's own empty folders) when persistence was turned off and the
    // user agreed; false with the reason shown when the file could not be deleted.
    bool DeleteSettings();
    void PersistentClick();
    void OKClick();
    void MakeFonts();

    TPrefsStores FStores;
    std::vector<std::pair<const TPrefsCheck*, std::unique_ptr<TCheckBox>>> FChecks;
    TFont FBold;
    bool FDeleteSettings = false;
};

// Shows the dialog modally over AOwner; true when it was closed with "OK", after the values were written.
bool ShowPreferencesDialog(TForm* AOwner, const TPrefsStores& AStores);

} // namespace vantora
