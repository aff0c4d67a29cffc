#pragma once

#include <QObject>

#include <memory>

namespace zentor {

class RevenueCatAccess;
class RevenueCatCatalog;
class RevenueCatConnection;
struct RevenueCatModelDependencies;

// The application's one record of its RevenueCat connection, the owner of its parts: the
// saved keys, the sign-in and the connection's status (access()), and the directory of
// RevenueCat projects and apps with the mapping of promoted apps onto them (catalog()). The
// root model makes exactly one and keeps it for its whole life; the campaigns read it through
// connection(). Views connect to the part they read.
class RevenueCatModel : public QObject {
    Q_OBJECT

public:
    // Reads the mapping from the defaults; starts nothing.
    explicit RevenueCatModel(RevenueCatModelDependencies dependencies, QObject* parent = nullptr);
    ~RevenueCatModel() override;

    RevenueCatAccess* access() const { return access_; }
    RevenueCatCatalog* catalog() const { return catalog_; }
    // What the campaigns of every app read of the connection, backed by the parts; shared, so
    // that it may outlive them (it then reports nothing connected).
    std::shared_ptr<RevenueCatConnection> connection() const { return connection_; }

private:
    RevenueCatCatalog* catalog_ = nullptr;
    RevenueCatAccess* access_ = nullptr;
    std::shared_ptr<RevenueCatConnection> connection_;
};

}  // namespace zentor
