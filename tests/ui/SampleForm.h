/*
 * Builds one fixed form from real toolkit controls for layout tests and screenshots: a top tool
 * bar, three bottom-aligned parts (status bar, details panel, splitter), and a client-filling card
 * panel whose first card holds a five-column list. The list keeps no data; it asks OnGetText for
 * each cell, and the texts are worked out from the row and column numbers. Everything is built in
 * the constructor's initialiser list, so the parent of each control must already exist when that
 * control is built.
 */
#pragma once
// A small window with the toolkit's usual parts, for screenshots and layout tests: a tool bar with a
// filter, a card panel whose first card holds a list, and a status bar.
#include <cstdio>
#include <string>
#include "ui/controls/Button.h"
#include "ui/controls/CardPanel.h"
#include "ui/window/Form.h"
#include "ui/lists/ListView.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Panel.h"
#include "ui/controls/Splitter.h"
#include "ui/controls/StdControls.h"

namespace vantora::test {

class TSampleForm : public TForm {
public:
    // AShortName goes to the form's ShortName; the caption and the 640 by 400 size are fixed.
    explicit TSampleForm(const std::wstring& AShortName = L"Sample")
        : TForm({.ShortName = AShortName, .Caption = L"Vantora x64 - sample", .Width = 640, .Height = 400}),
          FTools(this, {.Height = 34, .Align = TAlign::alTop, .Name = L"pTools"}),
          FFilterLabel(&FTools, {.Caption = L"Filter:", .X = 8, .Y = 9, .Width = 40, .Height = 18}),
          FFilter(&FTools, {.X = 50, .Y = 6, .Width = 150, .Height = 22, .Name = L"eFilter"}),
          FKind(&FTools, {.X = 210, .Y = 6, .Width = 150, .Height = 22, .Name = L"cbProcFilter"}),
          FTree(&FTools, {.Caption = L"Tree view", .X = 370, .Y = 8, .Width = 90, .Height = 20}),
          FRefresh(&FTools, {.Caption = L"Refresh", .X = 470, .Y = 5, .Width = 80, .Height = 24}),
          FStatus(this,
                  {.Caption = L"12 item(s)", .Height = 22, .Align = TAlign::alBottom, .Name = L"pStatus"}),
          FDetails(this,
                   {.Caption = L"Details", .Height = 60, .Align = TAlign::alBottom, .Name = L"pDetails"}),
          FSplit(this, {.Height = 4, .Align = TAlign::alBottom}),
          FPages(this, {.Align = TAlign::alClient, .Name = L"pc"}),
          FList(&FPages.AddCard(L"tsProc"), {.Align = TAlign::alClient, .Name = L"ProcTree"}) {
        // "tsProc" was added inside FList's initialiser, so it stays card 0 and holds the list;
        // "Services" becomes card 1 and stays empty.
        FPages.AddCard(L"tsSvc", L"Services");
        FKind.AddItem(L"All processes");
        FKind.AddItem(L"Logged user processes");
        FKind.SetItemIndex(0);
        FTree.SetChecked(true);
        FFilter.SetText(L"svc");
        FStatus.Border = true;
        FDetails.Border = true;
        // The two arrays must stay the same length as the loop bound of 5.
        const wchar_t* cols[] = {L"Process", L"PID", L"CPU", L"Memory", L"Description"};
        const int widths[] = {160, 60, 60, 90, 220};
        for (int i = 0; i < 5; ++i)
            FList.AddColumn(cols[i], widths[i]);
        // Each cell is computed from r and c, with nothing stored. For example, row 2 gives
        // csrss.exe, PID 4 + 2 * 136 = 276, CPU (74 % 100) / 10 = 7.40, memory 1.5 + 2 * 7.25 =
        // 16.00 MB, and a description because 2 % 3 is not zero.
        FList.OnGetText = [](int r, int c) -> std::wstring {
            static const wchar_t* names[] = {L"System",       L"smss.exe",    L"csrss.exe",   L"wininit.exe",
                                             L"services.exe", L"lsass.exe",   L"svchost.exe", L"explorer.exe",
                                             L"QRN64.exe",    L"notepad.exe", L"conhost.exe", L"dwm.exe"};
            wchar_t buf[64];
            switch (c) {
            case 0:
                // r % 12 keeps the index inside the twelve names for any row count.
                return names[r % 12];
            case 1:
                std::swprintf(buf, 64, L"%d", 4 + r * 136);
                return buf;
            case 2:
                std::swprintf(buf, 64, L"%1.2f", (r * 37 % 100) / 10.0);
                return buf;
            case 3:
                std::swprintf(buf, 64, L"%1.2f MB", 1.5 + r * 7.25);
                return buf;
            default:
                // Rows 0, 3, 6 and 9 get an empty description, so the column shows both filled and
                // blank cells.
                return r % 3 ? L"Host Process for Windows Services" : L"";
            }
        };
        // Twelve rows, so each name appears exactly once.
        FList.SetRowCount(12);
        // Both header menu items are plain text with no handler.
        FHeaderMenu.Add(L"Choose columns...");
        FHeaderMenu.Add(L"Grid");
        FList.HeaderPopupMenu = &FHeaderMenu;
    }

    // Members are built in this order, so FTools exists before the tool bar controls and FPages
    // before FList, whose initialiser calls FPages.AddCard; moving FList above FPages would use an
    // unbuilt panel.
    TPanel FTools;
    TLabel FFilterLabel;
    TEdit FFilter;
    TComboBox FKind;
    TCheckBox FTree;
    TButton FRefresh;
    TPanel FStatus;
    TPanel FDetails;
    TSplitter FSplit;
    TCardPanel FPages;
    TListView FList;
    TPopupMenu FHeaderMenu;
};

} // namespace vantora::test
