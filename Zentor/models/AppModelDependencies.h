#pragma once

#include "ZentorCore/api/AccessTokenProviding.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/AppStoreLookup.h"
#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/api/TokenProvider.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/platform/LaunchOptions.h"
#include "ZentorCore/platform/Sleeper.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QThreadPool;

namespace zentor {

class AppIconSource;
class NameMask;
class NotesModel;
class RankCheckService;
struct RevenueCatModelDependencies;

// Everything the root model reaches outside itself. The application passes live() values;
// tests pass fakes.
struct AppModelDependencies {
    // Where the credentials are loaded from, saved to and removed from. Called off the main
    // thread only.
    std::shared_ptr<WritableCredentialStore> store;
    // Apple Ads, Apple's token endpoint and the App Store lookup.
    std::shared_ptr<HTTPTransport> transport;
    // The access-token provider of a set of credentials. Left empty: a TokenProvider over
    // `transport`, Apple's token endpoint and `clock`.
    std::function<std::shared_ptr<AccessTokenProviding>(const Credentials&)> makeTokenProvider;
    // "appNames", "appIcons" and "appBundleIds" live here.
    std::shared_ptr<UserDefaults> defaults;
    Clock clock = systemClock();
    // The pause between retries of API calls.
    Sleeper sleeper = liveSleeper();
    std::string apiBaseURL{AdsAPIClient::defaultBaseURL};
    // Where the default token provider asks for access tokens.
    std::string tokenURL{TokenProvider::defaultTokenURL};
    std::string appStoreBaseURL{AppStoreLookup::defaultBaseURL};
    LaunchOptions launch;
    // Account and app names are registered here; the caller keeps it alive longer than the
    // model. Null: a mask of the model's own over its defaults.
    NameMask* mask = nullptr;
    // The row notes the sessions' screens show and edit; kept alive by the caller. Null: the
    // screens show no notes.
    NotesModel* notes = nullptr;
    // Loads the apps' icons for every view that shows one; kept alive by the caller. Null: no
    // icons are loaded.
    AppIconSource* icons = nullptr;
    // The rank check and daily report of the sessions. Null: the live service.
    std::shared_ptr<RankCheckService> rankService;
    // Where the apps' bid histories are kept, one file per app. Empty: the standard folder.
    std::filesystem::path bidHistoryDirectory;
    // Where keychain and network work runs; the caller keeps it alive longer than the model.
    // Null: a pool of the model's own. Never the global pool.
    QThreadPool* pool = nullptr;
    // What the RevenueCat model reaches; a pool or defaults left empty are the root model's.
    // Null: the desktop's keyring, RevenueCat's addresses for this run and `transport`.
    std::shared_ptr<RevenueCatModelDependencies> revenueCat;

    // The application's wiring: the live HTTP transport, the standard user defaults, the
    // application's name mask and notes, this launch's options and the system clock.
    static AppModelDependencies live(std::shared_ptr<WritableCredentialStore> store, NameMask* mask, NotesModel* notes,
                                     AppIconSource* icons);
};

}  // namespace zentor
