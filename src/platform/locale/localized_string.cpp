/*
 * Keeps one rendered text in step with its table, key, arguments and the selected locale. The
 * setters store their values and go through RefreshString, which looks the text up and passes it
 * on; OnEnable and OnDisable hold the subscription that repeats this on a locale change. While the
 * component is inactive the setters only store, and OnEnable renders the result.
 */
#include "platform/locale/localized_string.h"

#include "engine/world.h"
#include "platform/locale/localization.h"

namespace platform::l10n {

void LocalizedStringBinding::SetTable(const std::string& table) {
  table_ = table;
  RefreshString();
}

void LocalizedStringBinding::SetEntry(const std::string& key) {
  key_ = key;
  RefreshString();
}

void LocalizedStringBinding::SetReference(const std::string& table, const std::string& key) {
  // Both are stored before the one refresh, so listeners never get the new table paired with the
  // old key.
  table_ = table;
  key_ = key;
  RefreshString();
}

void LocalizedStringBinding::SetArguments(NamedArgs args) {
  args_ = std::move(args);
  RefreshString();
}

int LocalizedStringBinding::AddStringChangedListener(StringChanged fn) { return listeners_.AddListener(std::move(fn)); }

void LocalizedStringBinding::RemoveStringChangedListener(int id) { listeners_.RemoveListener(id); }

void LocalizedStringBinding::RefreshString() {
  if (key_.empty() || !isActiveAndEnabled()) return;
  text_ = gameObject()->world()->GetSystem<Localization>().GetString(table_, key_, args_);
  std::string text = text_;  // a listener may set another key
  listeners_.Invoke(text);
}

void LocalizedStringBinding::OnEnable() {
  // A non-zero id means already subscribed, so enabling twice does not connect twice.
  if (!localeListener_)
    localeListener_ = gameObject()->world()->GetSystem<Localization>().localeChanged.Connect(this, [this] {
      RefreshString();
    });
  RefreshString();
}

void LocalizedStringBinding::OnDisable() {
  if (!localeListener_) return;
  if (auto* loc = gameObject()->world()->FindSystem<Localization>()) loc->localeChanged.RemoveListener(localeListener_);
  localeListener_ = 0;
}

}  // namespace platform::l10n
