/*
 * Draws the fate of notifications, writes and connections from one seeded generator. Configure
 * first brings the rates into range, so the draws use them as they are. Because the draws share
 * one sequence, adding, removing or reordering one changes the faults that follow for the same
 * seed.
 */
#include "sim/Faults.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

double Probability(double p) {
    // NaN and infinity switch the fault off; finite values are clamped, so 1.5 becomes 1.
    return std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
}

double NonNegative(double seconds) {
    return std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
}

}  // namespace

void Faults::Configure(const FaultSettings& settings) {
    settings_ = {Probability(settings.dropProbability),
                 Probability(settings.duplicateProbability),
                 Probability(settings.delayProbability),
                 NonNegative(settings.delaySeconds),
                 Probability(settings.truncateProbability),
                 Probability(settings.writeFailureProbability),
                 NonNegative(settings.meanSecondsBetweenDisconnects),
                 Probability(settings.connectFailureProbability)};
}

NotificationFate Faults::Decide(std::size_t length) {
    // Every draw is made whatever the outcome, so one fault kind never shifts another's.
    NotificationFate fate;
    const bool drop = Chance(settings_.dropProbability);
    const bool duplicate = Chance(settings_.duplicateProbability);
    const bool delay = Chance(settings_.delayProbability);
    const bool truncate = Chance(settings_.truncateProbability);
    // A notification of 5 bytes would keep 1 to 4 of them. One of 0 or 1 bytes cannot be cut, and
    // no number is drawn for it.
    const std::size_t keep =
        length > 1 ? std::uniform_int_distribution<std::size_t>(1, length - 1)(random_) : length;
    fate.dropped = drop;
    fate.copies = duplicate ? 2 : 1;
    fate.extraDelay = delay ? settings_.delaySeconds : 0.0;
    if (truncate && length > 1) fate.truncatedTo = keep;
    return fate;
}

bool Faults::WriteFails() {
    return Chance(settings_.writeFailureProbability);
}

bool Faults::ConnectFails() {
    return settings_.connectFailureProbability > 0.0 && Chance(settings_.connectFailureProbability);
}

std::optional<double> Faults::NextDisconnectIn() {
    if (settings_.meanSecondsBetweenDisconnects <= 0.0) return std::nullopt;
    // The distribution takes a rate, not a mean: 20 s between disconnects is passed as 0.05.
    return std::exponential_distribution<double>(1.0 /
                                                 settings_.meanSecondsBetweenDisconnects)(random_);
}

bool Faults::Chance(double probability) {
    // The draw lies in [0, 1), so probability 0 never fires and 1 always does.
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < probability;
}

}  // namespace sim
