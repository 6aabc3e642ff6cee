/*
 * Destroys the popup's game object directly, without playing a sound.
 */
#include "ui/popups/network_error_popup.h"

#include "engine/world.h"

void NetworkErrorPopup::ClickClose() { engine::Destroy(gameObject()); }
