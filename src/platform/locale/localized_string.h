#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/signal.h"
#include "platform/locale/string_table.h"

namespace platform::l10n {

// Binds one entry (table + key, optional named arguments) to whatever shows
// it. Listeners get the text whenever it is rendered: when the key is set
// (also to the key it already has), when the arguments change, when the
// locale changes and when the component is enabled. A label adds a listener
// that writes the text into itself; this class knows nothing of labels.
class LocalizedStringBinding : public engine::Component {
 public:
  using StringChanged = std::function<void(const std::string&)>;

  void SetTable(const std::string& table);
  void SetEntry(const std::string& key);
  void SetReference(const std::string& table, const std::string& key);
  void SetArguments(NamedArgs args);
  const std::string& tableName() const { return table_; }
  const std::string& entryKey() const { return key_; }
  const std::string& currentText() const { return text_; }

  int AddStringChangedListener(StringChanged fn);
  void RemoveStringChangedListener(int id);

  // Looks the entry up again and tells the listeners (nothing while the key
  // is empty or the component is not active and enabled).
  void RefreshString();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string table_;
  std::string key_;
  NamedArgs args_;
  std::string text_;
  engine::Signal<const std::string&> listeners_;
  int localeListener_ = 0;
};

}  // namespace platform::l10n
