#pragma once
// ConfigPasswordSeam: while it lives, saving the importer's configuration from any path (the
// dialogs' "save", "Save All Configuration", a scheduled save) asks for the configuration password
// with CommonAskForConfigPassword when the configuration is protected. It plugs itself into
// ImporterProgram::setConfigPasswordPrompt and takes itself out again when it goes away (without
// it a protected configuration is not saved at all). The password window opens over the modal
// window in front (the dialog whose "save" was pressed), else over the given parent.
#include "importer/core/driver/import_seams.h"
#include "common/ui/config_password_dialogs.h"

class QWidget;

namespace qor {

class ImporterProgram;

class ConfigPasswordSeam final : public ConfigPasswordPrompt {
 public:
  ConfigPasswordSeam(ImporterProgram& program, QWidget* parent);
  ~ConfigPasswordSeam() override;
  ConfigPasswordSeam(const ConfigPasswordSeam&) = delete;
  ConfigPasswordSeam& operator=(const ConfigPasswordSeam&) = delete;

  bool Ask(const QString& expectedPassword) override;

 private:
  ImporterProgram& program_;
  QWidget* parent_;
};

}  // namespace qor
