#pragma once
// Openers of the machine journal and the user accounts windows: each window exists at most once; the first
// open (or the first after it was freed) creates it centred on the owner, a hidden one is shown again as it
// was.
#include "app/journals/JournalSources.h"

namespace vantora {

class TForm;
class Twnd_kq_MJ;
class Twnd_kq_UA;

Twnd_kq_MJ& ShowMachineJournal(TForm* AOwner, const TJournalSources& ASources);
// AEnabledImage: the image of an account that is not disabled.
Twnd_kq_UA& ShowUserAccounts(TForm* AOwner, const TJournalSources& ASources, int AEnabledImage = -1);
// The windows while they exist, else nullptr.
Twnd_kq_MJ* MachineJournalWindow();
Twnd_kq_UA* UserAccountsWindow();

} // namespace vantora
