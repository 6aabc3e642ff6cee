#include "ui/hud/log_list_item.h"

// Least bodies: the log lines are filled in with the acquisition log below.
void LogListItem::Start() {}
void LogListItem::InitItemLogListItem(int, int) {}
void LogListItem::InitGoldLogListItem(int) {}
void LogListItem::InitGemLogListItem(int) {}
void LogListItem::Show(const char*) {}
