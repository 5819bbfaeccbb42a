#pragma once
// CommonConfigCollectorModel: the collector designation window ("Collector Configuration",
// CommonConfigCollector) without its window.
//
// Open: entry 0 "{{{    Not yet assigned    }}}" (interface id 0), then every collector the host
// registers for this product, read on the root schema with
//   select interface_id, name, lu_version from g2_server where lu_id=30871 order by lower(name)
// in the order returned; then the configured ZINTRA\G2_SERVER_INTERFACE_ID is selected (entry 0
// when it is in no entry or is no number). A connection manager that cannot be initialised
// ("Unable to init Zintra Connection Manager") or a host that cannot be reached ("Error :" + the
// error text, titled "Failed to connect to Zintra") leaves entry 0 only. The collector buttons are
// offered when COLLECTOR_OPTIONS\COLLECTOR_ID is declared and not empty.
// ApplyCollectorDesignation stores the selected entry's interface id and, for a collector, checks
// its version against the importer's (the import front's version warning). Check ("check") also
// puts "This Collector is now designated as : <entry>" on the main window's activity list; Save
// ("save") then saves the configuration ("Saved successfully" / "Unable to save configuration").
// LaunchCollector starts <program folder>/collector/m<COLLECTOR_ID> with the argument "VISIBLE"
// without waiting for it; a missing program gives the activity line "Unable to launch <path>,
// program not available".
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace qor {

class ImporterProgram;

class CommonConfigCollectorModel {
 public:
  static constexpr const char* kCaption = "Collector Configuration";
  static constexpr const char* kHelpTopic = "12042";
  static constexpr const char* kNotAssigned = "{{{    Not yet assigned    }}}";

  struct Entry {
    QString name;
    int32_t interfaceId = 0;
    QString version;  // lu_version; empty for entry 0
  };

  // Starts a program detached with its arguments; False (with the reason) when it did not start.
  using Launcher = std::function<bool(const QString& program, const QStringList& arguments, QString* error)>;

  explicit CommonConfigCollectorModel(ImporterProgram& program);

  void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

  const QList<Entry>& entries() const { return entries_; }
  int selected() const { return selected_; }
  void select(int index);
  bool collectorButtonsVisible() const { return collectorButtonsVisible_; }

  // Steps of opening the window; FillCollectorList answers whether the host's list was read.
  void Open();
  bool FillCollectorList();
  void SelectConfigured();

  bool ApplyCollectorDesignation();
  bool Check();
  bool Save();

  // The collector program below the importer's folder.
  QString CollectorProgramPath() const;
  bool LaunchCollector();

 private:
  ImporterProgram& program_;
  QList<Entry> entries_;
  int selected_ = 0;
  bool collectorButtonsVisible_ = false;
  Launcher launcher_;
};

}  // namespace qor
