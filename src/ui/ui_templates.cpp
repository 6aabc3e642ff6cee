/*
 * Ties each popup slot to the function that builds its window and, where one is given, to the init
 * method that fills it. The HUD and the quest toast are registered through functions of their own.
 */
#include "ui/ui_templates.h"

#include "ui/hud/hud.h"
#include "ui/popup_manager.h"
#include "ui/popups/dead_popup.h"
#include "ui/popups/network_error_popup.h"
#include "ui/popups/notification_popup.h"
#include "ui/popups/popup_templates.h"
#include "ui/popups/select_popup.h"
#include "ui/popups/toast_quest_accept.h"

void RegisterUiTemplates(engine::World& world) {
  auto& popups = PopupRegistry::Of(world);
  popups.Register(popup_slots::Notification, BuildNotificationPopup, &NotificationPopup::InitNotificationPopup);
  popups.Register(popup_slots::Select, BuildSelectPopup, &SelectPopup::InitSelectPopup);
  // These two are registered without an init method that would name their type, so it is given
  // explicitly.
  popups.Register<NetworkErrorPopup>(popup_slots::NetworkError, BuildNetworkErrorPopup);
  popups.Register<DeadPopup>(popup_slots::Dead, BuildDeadPopup);
  RegisterHudTemplates(world);
  RegisterToastQuestAccept(world);
}
