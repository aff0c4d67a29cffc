/*
 * Keeps small secrets in the desktop's Secret Service, each found by its service and account. A
 * public call runs one helper, which connects, searches and then acts on what it found; library
 * failures come back as status numbers. The public method then looks at that status once more,
 * because notAvailable makes libsecret drop its shared connection. GLib and libsecret results are
 * held in unique_ptr types with matching deleters, so the early returns release whatever was
 * acquired up to that point.
 */
#include "ZentorCore/api/SystemKeychainShim.h"

#include <libsecret/secret.h>

#include <memory>

namespace zentor {

namespace {

using namespace KeychainStatus;

// Generic-password items: found by service and account only. libsecret also stores and
// matches the schema name, which keeps our items apart from other applications' ones.
const SecretSchema* schema() {
    // Built on the first call; C++ runs this initialisation once even when threads race to it.
    // Static storage keeps the returned pointer valid for later calls.
    static const SecretSchema value = [] {
        SecretSchema made{};
        made.name = "app.vantiro.GenericPassword";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        // The entry with a null name ends the list: libsecret reads attributes up to it.
        made.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &value;
}

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
// Drops one reference instead of destroying the object, which may have other holders, such as
// libsecret's own hold on the service proxy.
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct TableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
// Frees the nodes and drops the reference each one holds on its item. Pointers taken from the list
// are borrowed, so the list must outlive their use.
struct ItemListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using ServicePtr = std::unique_ptr<SecretService, ObjectUnref>;
using CollectionPtr = std::unique_ptr<SecretCollection, ObjectUnref>;
using ItemPtr = std::unique_ptr<SecretItem, ObjectUnref>;
using TablePtr = std::unique_ptr<GHashTable, TableUnref>;
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;
using ItemList = std::unique_ptr<GList, ItemListFree>;

// What a libsecret or D-Bus failure means for the caller.
std::int32_t statusFor(const GError* error) {
    // Error codes are numbered per domain, so the domain is compared before the code: the same
    // number means something else in another domain.
    if (error->domain == SECRET_ERROR) {
        switch (error->code) {
            case SECRET_ERROR_IS_LOCKED: return interactionNotAllowed;
            case SECRET_ERROR_NO_SUCH_OBJECT: return itemNotFound;
            case SECRET_ERROR_ALREADY_EXISTS: return duplicateItem;
            default: return internalComponent;
        }
    }
    // Has to stand before the wider G_IO_ERROR test below, which would turn a cancelled call into
    // notAvailable and so make forgetConnectionIfGone drop the connection.
    if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CANCELLED) return userCanceled;
    // No session bus, nobody owning the Secret Service name, a service that went away: there
    // is no keychain to talk to.
    if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR) return notAvailable;
    return internalComponent;
}

// The table copies nothing and frees nothing: its values point into the two strings passed in,
// which must outlive it.
TablePtr attributes(const std::string& service, const std::string& account) {
    TablePtr table(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(table.get(), const_cast<char*>("service"), const_cast<char*>(service.c_str()));
    g_hash_table_insert(table.get(), const_cast<char*>("account"), const_cast<char*>(account.c_str()));
    return table;
}

// The Secret Service proxy, or the status that says why there is none.
struct Connection {
    // Callers test this pointer and read status only when it is null.
    ServicePtr service;
    std::int32_t status = success;
};

// The returned pointer owns one reference to libsecret's shared proxy; releasing it does not close
// the connection. A null proxy without an error counts as notAvailable, so the caller gets either
// a proxy or a failure status.
Connection connect() {
    GError* raw = nullptr;
    ServicePtr service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &raw));
    ErrorPtr error(raw);
    if (error || !service) return {nullptr, error ? statusFor(error.get()) : notAvailable};
    return {std::move(service), success};
}

// Matching items without unlocking anything (no prompt can appear); locked ones included.
struct Search {
    // Holds at least one item when status is success; first() relies on that.
    ItemList items;
    std::int32_t status = success;
};

// Without SECRET_SEARCH_ALL in the flags libsecret returns at most one match, which is enough for
// reading, updating and the duplicate check.
Search search(SecretService* service, const std::string& serviceName, const std::string& account,
              SecretSearchFlags flags) {
    TablePtr query = attributes(serviceName, account);
    GError* raw = nullptr;
    ItemList items(secret_service_search_sync(service, schema(), query.get(), flags, nullptr, &raw));
    ErrorPtr error(raw);
    if (error) return {nullptr, statusFor(error.get())};
    // GLib's empty list is a null pointer, so "no match" arrives as null without an error.
    if (!items) return {nullptr, itemNotFound};
    return {std::move(items), success};
}

// The item still belongs to the list. Reads the head node, so the list must not be empty: check
// the search status first.
SecretItem* first(const ItemList& items) { return static_cast<SecretItem*>(items->data); }

// The length is passed explicitly, so a secret may contain zero bytes; libsecret would otherwise
// have to stop at the first one.
ValuePtr secretValue(const Bytes& data) {
    return ValuePtr(secret_value_new(reinterpret_cast<const gchar*>(data.data()), static_cast<gssize>(data.size()),
                                     "application/octet-stream"));
}

// libsecret keeps one connection to the Secret Service for the process. When the service has
// gone away, drop it so that the next call (the user's "Try again") connects afresh.
std::int32_t forgetConnectionIfGone(std::int32_t status) {
    // Runs after the helper has returned, when the helper's own references to the service and its
    // items are already released.
    if (status == notAvailable) secret_service_disconnect();
    return status;
}

KeychainCopyResult copyItem(const std::string& service, const std::string& account) {
    Connection connection = connect();
    if (!connection.service) return {connection.status, std::nullopt};
    Search found = search(connection.service.get(), service, account, SECRET_SEARCH_LOAD_SECRETS);
    if (found.status != success) return {found.status, std::nullopt};
    SecretItem* item = first(found.items);
    // Tested before the secret is read, so that a locked item answers interactionNotAllowed and
    // not decode.
    if (secret_item_get_locked(item)) return {interactionNotAllowed, std::nullopt};
    // libsecret hands over a reference of our own here, or null when the item has no secret
    // loaded.
    ValuePtr value(secret_item_get_secret(item));
    if (!value) {
        // Not loaded with the search (the item may have been locked since its proxy was
        // made): ask for it directly. A locked item answers with an error, never a prompt.
        GError* raw = nullptr;
        if (!secret_item_load_secret_sync(item, nullptr, &raw)) {
            ErrorPtr error(raw);
            return {error ? statusFor(error.get()) : decode, std::nullopt};
        }
        value.reset(secret_item_get_secret(item));
    }
    if (!value) return {decode, std::nullopt};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    if (bytes == nullptr) return {decode, std::nullopt};
    const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
    // The bytes belong to value and go away with it, hence the copy into the result.
    return {success, Bytes(begin, begin + length)};
}

// Never overwrites: an existing match, locked or not, answers duplicateItem, and changing it is
// left to updateItem.
std::int32_t addItem(const std::string& service, const std::string& account, const Bytes& data) {
    Connection connection = connect();
    if (!connection.service) return connection.status;
    Search existing = search(connection.service.get(), service, account, SECRET_SEARCH_NONE);
    if (existing.status == success) return duplicateItem;
    // Only itemNotFound lets the creation go ahead; after another failure it is unknown whether
    // the item exists.
    if (existing.status != itemNotFound) return existing.status;

    // Creating an item in a locked collection, or creating the default collection itself,
    // would ask the user; report the keychain as locked instead.
    GError* raw = nullptr;
    CollectionPtr collection(secret_collection_for_alias_sync(connection.service.get(), SECRET_COLLECTION_DEFAULT,
                                                              SECRET_COLLECTION_NONE, nullptr, &raw));
    ErrorPtr error(raw);
    if (error) return statusFor(error.get());
    // No error but no collection either: the default alias points at nothing.
    if (!collection) return noDefaultKeychain;
    if (secret_collection_get_locked(collection.get())) return interactionNotAllowed;

    TablePtr itemAttributes = attributes(service, account);
    ValuePtr value = secretValue(data);
    // The label is only a display name, "mail: anna" for service "mail" and account "anna";
    // searches go by the attributes.
    const std::string label = service + ": " + account;
    raw = nullptr;
    ItemPtr item(secret_item_create_sync(collection.get(), schema(), itemAttributes.get(), label.c_str(), value.get(),
                                         SECRET_ITEM_CREATE_NONE, nullptr, &raw));
    error.reset(raw);
    if (error) return statusFor(error.get());
    if (!item) return userCanceled;
    return success;
}

// Replaces the secret of the one item found and leaves its label and attributes alone. A missing
// item answers itemNotFound; nothing is created.
std::int32_t updateItem(const std::string& service, const std::string& account, const Bytes& data) {
    Connection connection = connect();
    if (!connection.service) return connection.status;
    Search found = search(connection.service.get(), service, account, SECRET_SEARCH_NONE);
    if (found.status != success) return found.status;
    SecretItem* item = first(found.items);
    if (secret_item_get_locked(item)) return interactionNotAllowed;
    ValuePtr value = secretValue(data);
    GError* raw = nullptr;
    if (!secret_item_set_secret_sync(item, value.get(), nullptr, &raw)) {
        ErrorPtr error(raw);
        return error ? statusFor(error.get()) : internalComponent;
    }
    return success;
}

std::int32_t removeItem(const std::string& service, const std::string& account) {
    Connection connection = connect();
    if (!connection.service) return connection.status;
    Search found = search(connection.service.get(), service, account, SECRET_SEARCH_ALL);
    if (found.status != success) return found.status;
    // The locks are checked for the whole list before the first deletion, so a locked match stops
    // the call while nothing has been removed yet.
    for (GList* node = found.items.get(); node != nullptr; node = node->next) {
        if (secret_item_get_locked(static_cast<SecretItem*>(node->data))) return interactionNotAllowed;
    }
    for (GList* node = found.items.get(); node != nullptr; node = node->next) {
        GError* raw = nullptr;
        // A failure ends the loop at once; items deleted before it stay deleted.
        if (!secret_item_delete_sync(static_cast<SecretItem*>(node->data), nullptr, &raw)) {
            ErrorPtr error(raw);
            return error ? statusFor(error.get()) : internalComponent;
        }
    }
    return success;
}

}  // namespace

KeychainCopyResult SystemKeychainShim::copy(const std::string& service, const std::string& account) {
    KeychainCopyResult result = copyItem(service, account);
    forgetConnectionIfGone(result.status);
    return result;
}

std::int32_t SystemKeychainShim::add(const std::string& service, const std::string& account, const Bytes& data) {
    return forgetConnectionIfGone(addItem(service, account, data));
}

std::int32_t SystemKeychainShim::update(const std::string& service, const std::string& account, const Bytes& data) {
    return forgetConnectionIfGone(updateItem(service, account, data));
}

std::int32_t SystemKeychainShim::remove(const std::string& service, const std::string& account) {
    return forgetConnectionIfGone(removeItem(service, account));
}

}  // namespace zentor
