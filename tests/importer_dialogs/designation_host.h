#pragma once
// A host for the collector designation: an empty host built from deploy/host (embedded SQLite
// files in a folder, or databases on the test cluster), the program's ZINTRA\ settings pointed at
// it, and collectors registered in its g2_server table.
#include <QString>

namespace qor {
class ImporterProgram;
}

namespace qor::test {

enum class HostEngine { SQLite, PostgreSQL };
const char* EngineName(HostEngine engine);

class DesignationHost {
 public:
  // Builds the host (below folder for the embedded engine) and points the program at it.
  DesignationHost(HostEngine engine, const QString& folder, ImporterProgram& program);

  // Empty when the host is usable; the reason otherwise.
  const QString& error() const { return error_; }

  // Registers a collector (interface product luId) with its version; False with error() set.
  bool AddCollector(int interfaceId, const QString& name, int luId, const QString& version);

 private:
  ImporterProgram& program_;
  QString error_;
};

}  // namespace qor::test
