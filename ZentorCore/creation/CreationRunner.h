#pragma once

#include "ZentorCore/creation/CampaignCreating.h"
#include "ZentorCore/creation/CreationPlan.h"
#include "ZentorCore/creation/CreationReport.h"

#include <exception>
#include <optional>
#include <stop_token>
#include <string>

namespace zentor {

namespace CreationRunner {

// Carries out a plan one call at a time and records every step. Never throws for a failed
// step: a plan with problems is refused before anything is sent, and every later failure is
// written where it happened while the run goes on. A stop ends the run with CancelledError.
// A test run uses a fresh dry-run creator instead of `live`.
CreationReport run(const CreationPlan& plan, CampaignCreating& live, bool dryRun,
                   const std::optional<std::string>& accountCurrency, std::stop_token stop = {});

}  // namespace CreationRunner

// The text stored in a report for an error: its user-facing description.
std::string creationErrorMessage(const std::exception& error);

}  // namespace zentor
