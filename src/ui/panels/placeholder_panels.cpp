/*
 * Close buttons of two panels, handed on to PopupWindow's closing methods.
 */
#include "ui/panels/placeholder_panels.h"

void PetUI::ClickClose() { CloseSilently(); }

void QuestUI::ClickClose() { Close(); }
