/*
 * Simulates an ad network on game time: requests get random but seeded outcomes, and their
 * callbacks wait in a queue ordered by due time. Calls from the game change the records under one
 * mutex and schedule tasks; pump() advances the clock and hands due tasks to the worker thread or
 * runs them itself. Tasks run with the mutex released, so handlers may call back into the network.
 * Helpers that take no lock, such as schedule() and noteUnit(), expect the caller to hold it. A
 * generation number, raised by reset(), keeps tasks of an earlier run from being delivered.
 */
#include "platform/services/adnet/simulated_network.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/system/log.h"

namespace platform::adnet {
// Built on first use; C++ makes this initialization happen once even when several threads arrive
// together.
SimulatedNetwork& SimulatedNetwork::get() {
    static SimulatedNetwork network;
    return network;
}

SimulatedNetwork::SimulatedNetwork() {
    // The log must outlive this object: the worker may still be logging while it shuts down.
    log::lineCount();
    // Settings and generators are ready before the worker starts.
    setSettings(defaultSettings());
    worker_ = std::thread([this] { workerLoop(); });
}

// The flag is set under the mutex so the worker cannot miss it between testing its condition and
// going to sleep. A callback already running is waited for; tasks still queued are dropped unrun.
SimulatedNetwork::~SimulatedNetwork() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    workerWake_.notify_all();
    worker_.join();
}

// Applying settings also restarts every generator, so the same settings replay the same draws from
// the beginning. With seed 0 the banner generator, index 1, is seeded with 2.
void SimulatedNetwork::setSettings(const AdSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
    for (size_t i = 0; i < rng_.size(); ++i) {
        // One generator per format, so formats do not shift each other's draws.
        rng_[i].seed(settings.seed * 0x9E3779B97F4A7C15ull + i + 1);
    }
}

AdSettings SimulatedNetwork::settings() {
    std::lock_guard lock(mutex_);
    return settings_;
}

void SimulatedNetwork::setConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = configuration;
}

RequestConfiguration SimulatedNetwork::configuration() {
    std::lock_guard lock(mutex_);
    return configuration_;
}

void SimulatedNetwork::setMainThread(bool onMainThread) {
    std::lock_guard lock(mutex_);
    mainThread_ = onMainThread;
}

bool SimulatedNetwork::mainThread() {
    std::lock_guard lock(mutex_);
    return mainThread_;
}

// The status is copied now, so later settings changes do not alter what is reported. Owner 0 means
// that no ad or view can silence the completion.
void SimulatedNetwork::initialize(std::function<void(const AdapterStatusMap&)> completion) {
    std::lock_guard lock(mutex_);
    AdapterStatusMap status = settings_.adapters;
    if (status.empty()) status["sim.SimulatedNetwork"] = {AdapterState::Ready, "Ready.", 0};
    schedule(settings_.initializeLatency, 0, [completion = std::move(completion), status] {
        if (completion) completion(status);
    });
}

// Refusals are scheduled with no delay, so `closed` never runs inside this call but in a later
// pump. When the inspector opens, nothing is scheduled: the callback is stored until it closes.
void SimulatedNetwork::openInspector(std::function<void(std::optional<AdInspectorError>)> closed) {
    std::lock_guard lock(mutex_);
    const auto& devices = configuration_.testDeviceIds;
    std::optional<AdInspectorError> error;
    if (std::find(devices.begin(), devices.end(), kTestDeviceId) == devices.end()) {
        error = AdInspectorError{1, "This device is not registered as a test device."};
    } else if (inspectorOpen_) {
        error = AdInspectorError{2, "The ad inspector is already open."};
    }
    if (error) {
        schedule(0, 0, [closed = std::move(closed), error] {
            if (closed) closed(error);
        });
        return;
    }
    inspectorOpen_ = true;
    inspectorClosed_ = std::move(closed);
}

// Built-in test units are matched before the configured ones, so the settings cannot give a test
// unit another format.
std::optional<AdFormat> SimulatedNetwork::formatOfUnit(const std::string& unitId) const {
    for (int i = 0; i < kAdFormatCount; ++i) {
        const auto format = static_cast<AdFormat>(i);
        if (unitId == testUnitId(format)) return format;
    }
    const auto it = settings_.units.find(unitId);
    if (it != settings_.units.end()) return it->second;
    return std::nullopt;
}

// The result stays below 1, which makes the extreme rates exact: a failure rate of 0 never fails
// and a fill rate of 1 always fills.
double SimulatedNetwork::draw(AdFormat format) {
    // 53 random bits to [0, 1): the same sequence on every standard library.
    return static_cast<double>(rng_[static_cast<size_t>(format)]() >> 11) * 0x1.0p-53;
}

// Decides the whole outcome of a load at request time. The request is recorded before it is
// checked, so rejected ones appear in the list too, with serials counting from 1.
SimulatedNetwork::LoadOutcome SimulatedNetwork::requestAd(RecordedRequest request) {
    std::lock_guard lock(mutex_);
    request.serial = requests_.size() + 1;
    request.testDeviceIds = configuration_.testDeviceIds;
    request.gameTime = now_;
    requests_.push_back(request);

    const AdFormat format = request.format;
    const FormatSettings& fs = settings_.format(format);
    // Always three draws per request, so one outcome never shifts the next request's.
    const double latencyDraw = draw(format);
    const double failureDraw = draw(format);
    const double fillDraw = draw(format);

    LoadOutcome outcome;
    // With bounds of 0.5 and 1.5 a draw of 0.25 gives 0.75 seconds. Failures wait this long as
    // well.
    outcome.latency = fs.latencyMin + (fs.latencyMax - fs.latencyMin) * latencyDraw;
    const std::string& unit = request.adUnitId;
    const std::optional<AdFormat> unitFormat = formatOfUnit(unit);
    // Problems with the unit win over chance. After them, with a failure rate of 0.1 and a fill
    // rate of 0.8, a failure draw of 0.05 is a network error, while draws of 0.5 and 0.9 mean no
    // fill.
    if (unit.empty()) {
        outcome.error = LoadAdError{kErrorInvalidRequest, "sim.ads",
                                    "Invalid request: the ad unit identifier is empty."};
    } else if (!unitFormat) {
        outcome.error = LoadAdError{kErrorInvalidRequest, "sim.ads",
                                    fmt::format("Invalid request: unknown ad unit \"{}\".", unit)};
    } else if (*unitFormat != format) {
        outcome.error = LoadAdError{kErrorFormatMismatch, "sim.ads",
                                    fmt::format("The ad unit \"{}\" serves {} ads, not {}.", unit,
                                                adFormatName(*unitFormat), adFormatName(format))};
    } else if (failureDraw < fs.loadFailureRate) {
        outcome.error = LoadAdError{kErrorNetwork, "sim.ads", "Network error."};
    } else if (fillDraw >= fs.fillRate) {
        outcome.error = LoadAdError{kErrorNoFill, "sim.ads", "No fill."};
    }

    // The counters move now, but the state reads "loading" until the result is delivered, even for
    // a load already known to fail. An unknown unit is listed under the requested format.
    UnitStats& stats = units_[unit];
    stats.format = unitFormat.value_or(format);
    ++stats.requests;
    stats.state = "loading";
    if (outcome.error) {
        ++stats.failed;
    } else {
        ++stats.filled;
        // Ads and banner views take ids from the same counter, so an id names one or the other;
        // isDestroyed() depends on that.
        outcome.adId = nextId_++;
        outcome.info = {fmt::format("sim-{}-{}", adFormatName(format), outcome.adId),
                        "SimulatedNetworkAdapter", unit};
    }
    return outcome;
}

void SimulatedNetwork::registerAd(const std::shared_ptr<FullScreenAd>& ad) {
    std::lock_guard lock(mutex_);
    ads_[ad->id()] = AdRecord{ad, AdState::Ready, false};
}

// Uses owner 0 because the game has no handle to the ad before this delivery. The inner lock ends
// before deliver(), so the game's callback can call the network.
void SimulatedNetwork::scheduleLoadResult(double latency, const std::string& unitId, bool filled,
                                          std::function<void()> deliver) {
    std::lock_guard lock(mutex_);
    schedule(latency, 0, [this, unitId, filled, deliver = std::move(deliver)] {
        {
            std::lock_guard inner(mutex_);
            noteUnit(unitId, filled ? "ready" : "failed to load");
        }
        deliver();
    });
}

// Ignores whether another ad is on screen, so show() can still fail after this returns true.
bool SimulatedNetwork::canShow(uint64_t adId) {
    std::lock_guard lock(mutex_);
    const auto it = ads_.find(adId);
    return it != ads_.end() && !it->second.destroyed && it->second.state == AdState::Ready;
}

// Unknown, destroyed or expired ads are ignored without an event. Other refusals reach the failure
// handler through the queue, never inside this call.
void SimulatedNetwork::show(uint64_t adId, std::function<void(Reward)> rewardCallback) {
    std::lock_guard lock(mutex_);
    const auto it = ads_.find(adId);
    if (it == ads_.end() || it->second.destroyed) return;
    AdRecord& record = it->second;
    const std::shared_ptr<FullScreenAd> ad = record.ad.lock();
    if (!ad) return;
    const FormatSettings& fs = settings_.format(ad->format());

    auto failWith = [&](AdError error) {
        schedule(0, adId, [ad, error] { raiseEvent(ad->onAdFullScreenContentFailed, error); });
    };
    if (record.state != AdState::Ready) {
        failWith({kShowErrorAlreadyUsed, "sim.ads", "The ad has already been shown."});
        return;
    }
    // Spent from here on, so an ad that fails to open or finds another on screen cannot be tried
    // again. The draw comes before the check for another ad, so that ad's presence does not shift
    // later draws.
    record.state = AdState::Spent;
    if (draw(ad->format()) < fs.openFailureRate) {
        failWith({kShowErrorFailedToOpen, "sim.ads", "The ad failed to open."});
        return;
    }
    if (shown_) {
        failWith({kShowErrorAnotherAdShowing, "sim.ads", "Another ad is on screen."});
        return;
    }
    record.state = AdState::Showing;
    // Holds the ad strongly, so it survives on screen even if the game drops its pointer.
    shown_ = ShownAd{ad, now_, std::move(rewardCallback), false};
    noteUnit(ad->adUnitId(), "showing");
    const AdValue value{fs.paidValue, fs.currencyCode};
    // All three share a due time; the sequence number in schedule() keeps them in the order
    // opened, impression, paid.
    schedule(0, adId, [ad] { raiseEvent(ad->onAdFullScreenContentOpened); });
    schedule(0, adId, [ad] { raiseEvent(ad->onAdImpressionRecorded); });
    schedule(0, adId, [ad, value] { raiseEvent(ad->onAdPaid, value); });
    // With no watch time the reward is earned immediately, so closing the ad before the next pump
    // cannot lose it.
    if (isRewardedFormat(ad->format()) && fs.watchSeconds <= 0) earnReward();
}

// Only sets a flag. The record stays so that shouldRun() can find it and drop events already
// scheduled, including a reward not yet delivered.
void SimulatedNetwork::destroyAd(uint64_t adId) {
    std::lock_guard lock(mutex_);
    const auto it = ads_.find(adId);
    if (it == ads_.end() || it->second.destroyed) return;
    it->second.destroyed = true;
    // An ad destroyed while on screen stays there until it is closed, but stays silent.
    if (const auto ad = it->second.ad.lock()) noteUnit(ad->adUnitId(), "destroyed");
}

// pump() calls this on every frame after the watch time has passed; the flag limits it to one
// reward per showing. Under the rewardAfterClose fault, closeShownLocked() does the scheduling
// instead.
void SimulatedNetwork::earnReward() {
    if (!shown_ || shown_->rewardEarned) return;
    shown_->rewardEarned = true;
    if (!settings_.faults.rewardAfterClose) scheduleReward(*shown_);
}

void SimulatedNetwork::scheduleReward(const ShownAd& shown) {
    const FormatSettings& fs = settings_.format(shown.ad->format());
    if (!fs.grantsReward || settings_.faults.rewardNever || !shown.rewardCallback) return;
    const Reward reward{fs.rewardType, fs.rewardAmount};
    const int times = settings_.faults.rewardTwice ? 2 : 1;
    for (int i = 0; i < times; ++i) {
        schedule(0, shown.ad->id(),
                 [callback = shown.rewardCallback, reward] { callback(reward); });
    }
}

// The limit is inclusive: an ad shown at 12 with a 5 second wait may be closed from 17 on.
bool SimulatedNetwork::closeAllowed() const {
    return shown_ &&
           now_ >= shown_->shownAt + settings_.format(shown_->ad->format()).closeAfterSeconds;
}

// Does not consult closeAllowed(); that is up to the caller. The showing is moved out first,
// freeing the screen for another ad, and the local copy keeps the ad alive while its last events
// are scheduled. A postponed reward is queued after the closed event.
void SimulatedNetwork::closeShownLocked() {
    if (!shown_) return;
    const ShownAd shown = std::move(*shown_);
    shown_.reset();
    const std::shared_ptr<FullScreenAd>& ad = shown.ad;
    if (const auto it = ads_.find(ad->id()); it != ads_.end()) it->second.state = AdState::Spent;
    noteUnit(ad->adUnitId(), "shown");
    schedule(0, ad->id(), [ad] { raiseEvent(ad->onAdFullScreenContentClosed); });
    if (settings_.faults.rewardAfterClose && shown.rewardEarned) scheduleReward(shown);
}

void SimulatedNetwork::noteUnit(const std::string& unitId, const std::string& state) {
    units_[unitId].state = state;
}

uint64_t SimulatedNetwork::createBanner(const std::string& unitId, AdSize size,
                                        AdPosition position) {
    std::lock_guard lock(mutex_);
    const uint64_t id = nextId_++;
    BannerRecord& record = banners_[id];
    record.unitId = unitId;
    record.size = size;
    record.position = position;
    return id;
}

void SimulatedNetwork::registerBanner(const std::shared_ptr<BannerView>& view) {
    std::lock_guard lock(mutex_);
    banners_[view->id()].view = view;
}

// requestAd() takes the mutex itself, so the first lock covers only copying the banner's details.
// The record is looked up again afterwards because it may have changed in between.
void SimulatedNetwork::loadBanner(uint64_t viewId, const AdRequest& request) {
    RecordedRequest recorded;
    {
        std::lock_guard lock(mutex_);
        const auto it = banners_.find(viewId);
        if (it == banners_.end() || it->second.destroyed) return;
        recorded.format = AdFormat::Banner;
        recorded.adUnitId = it->second.unitId;
        recorded.size = it->second.size;
        recorded.position = it->second.position;
        recorded.extras = request.extras;
    }
    const LoadOutcome outcome = requestAd(recorded);
    std::lock_guard lock(mutex_);
    const auto it = banners_.find(viewId);
    if (it == banners_.end()) return;
    const std::shared_ptr<BannerView> view = it->second.view.lock();
    if (!view) return;
    const FormatSettings& fs = settings_.format(AdFormat::Banner);
    const AdValue value{fs.paidValue, fs.currencyCode};
    // shouldRun() checks the generation only before the task starts. This one raises several
    // events, and a handler may reset the network between them, so it compares again by itself.
    const uint64_t generation = generation_;
    schedule(outcome.latency, viewId, [this, view, outcome, value, generation] {
        const uint64_t id = view->id();
        bool visible = false;
        {
            std::lock_guard inner(mutex_);
            // Must come before the lookup, which would otherwise create an empty record in the
            // freshly reset map.
            if (generation != generation_) return;
            BannerRecord& record = banners_[id];
            noteUnit(record.unitId, outcome.error ? "failed to load" : "loaded");
            record.loaded = !outcome.error;
            if (outcome.error) {
                record.info.reset();
            } else {
                record.info = outcome.info;
                visible = record.visible && !record.destroyed;
                // Each successful load starts a new impression. If the banner is hidden now, this
                // stays false and setBannerVisible() raises the impression when it is shown.
                record.impressionDone = visible;
            }
        }
        if (outcome.error) {
            raiseEvent(view->onBannerAdLoadFailed, *outcome.error);
            return;
        }
        raiseEvent(view->onBannerAdLoaded);
        if (!visible) return;
        // The loaded handler may have destroyed the view.
        auto mayDeliver = [&] {
            std::lock_guard inner(mutex_);
            return generation == generation_ &&
                   (!banners_[id].destroyed || settings_.faults.eventsAfterDestroy);
        };
        // Asked anew before each event, since the impression handler may destroy the view too.
        if (mayDeliver()) raiseEvent(view->onAdImpressionRecorded);
        if (mayDeliver()) raiseEvent(view->onAdPaid, value);
    });
}

void SimulatedNetwork::bannerImpression(const BannerRecord& record, uint64_t viewId) {
    const std::shared_ptr<BannerView> view = record.view.lock();
    if (!view) return;
    const FormatSettings& fs = settings_.format(AdFormat::Banner);
    const AdValue value{fs.paidValue, fs.currencyCode};
    schedule(0, viewId, [view] { raiseEvent(view->onAdImpressionRecorded); });
    schedule(0, viewId, [view, value] { raiseEvent(view->onAdPaid, value); });
}

// Showing, hiding and showing again raises one impression per loaded ad, not one per show.
void SimulatedNetwork::setBannerVisible(uint64_t viewId, bool visible) {
    std::lock_guard lock(mutex_);
    const auto it = banners_.find(viewId);
    if (it == banners_.end() || it->second.destroyed) return;
    BannerRecord& record = it->second;
    record.visible = visible;
    if (visible && record.loaded && !record.impressionDone) {
        record.impressionDone = true;
        bannerImpression(record, viewId);
    }
}

// Reports the visibility flag alone, which does not depend on an ad having loaded.
bool SimulatedNetwork::bannerVisible(uint64_t viewId) {
    std::lock_guard lock(mutex_);
    const auto it = banners_.find(viewId);
    return it != banners_.end() && !it->second.destroyed && it->second.visible;
}

void SimulatedNetwork::destroyBanner(uint64_t viewId) {
    std::lock_guard lock(mutex_);
    const auto it = banners_.find(viewId);
    if (it == banners_.end() || it->second.destroyed) return;
    it->second.destroyed = true;
    noteUnit(it->second.unitId, "destroyed");
}

// Empty until a successful load has been delivered and again after a failed one; destroying the
// view does not clear it.
std::optional<ResponseInfo> SimulatedNetwork::bannerResponse(uint64_t viewId) {
    std::lock_guard lock(mutex_);
    const auto it = banners_.find(viewId);
    if (it == banners_.end()) return std::nullopt;
    return it->second.info;
}

// Negative delays count as zero. At time 10 a delay of 0.5 is due at 10.5, and tasks due together
// run in scheduling order. Nothing runs before a pump reaches the due time.
void SimulatedNetwork::schedule(double delay, uint64_t ownerId, std::function<void()> run) {
    const double due = now_ + std::max(0.0, delay);
    scheduled_.emplace(std::make_pair(due, nextSeq_++), Task{generation_, ownerId, std::move(run)});
}

bool SimulatedNetwork::isDestroyed(uint64_t id) const {
    if (const auto ad = ads_.find(id); ad != ads_.end()) return ad->second.destroyed;
    if (const auto view = banners_.find(id); view != banners_.end()) return view->second.destroyed;
    return false;
}

// Evaluated right before the task runs, so a destroy or reset made after its release still stops
// it.
bool SimulatedNetwork::shouldRun(const Task& task) {
    std::lock_guard lock(mutex_);
    if (task.generation != generation_) return false;
    return task.ownerId == 0 || !isDestroyed(task.ownerId) || settings_.faults.eventsAfterDestroy;
}

void SimulatedNetwork::runTask(Task& task) {
    if (shouldRun(task) && task.run) task.run();
    // Frees the captured objects here, while no lock is held. In workerLoop() the task itself is
    // destroyed after the mutex is taken again, and destructors of captured objects could then
    // need that mutex.
    task.run = nullptr;
}

void SimulatedNetwork::setDeliveryInStep(bool inStep) {
    std::lock_guard lock(mutex_);
    deliveryInStep_ = inStep;
}

void SimulatedNetwork::pump(double gameTime) {
    std::vector<Task> onMain;
    bool toWorker = false;
    bool inStep = false;
    {
        std::lock_guard lock(mutex_);
        // Time never goes backwards; an earlier value leaves the clock where it was.
        now_ = std::max(now_, gameTime);
        // Checked before the release loop, so a reward earned in this frame is scheduled for now
        // and goes out in the same pump.
        if (shown_ && isRewardedFormat(shown_->ad->format()) &&
            now_ >= shown_->shownAt + settings_.format(shown_->ad->format()).watchSeconds) {
            earnReward();
        }
        while (!scheduled_.empty() && scheduled_.begin()->first.first <= now_) {
            Task task = std::move(scheduled_.begin()->second);
            scheduled_.erase(scheduled_.begin());
            if (mainThread_) {
                onMain.push_back(std::move(task));
            } else {
                workerQueue_.push_back(std::move(task));
                toWorker = true;
            }
        }
        inStep = deliveryInStep_;
    }
    // Only work wakes the worker: a frame with nothing for it costs no thread switch.
    if (toWorker) workerWake_.notify_all();
    // The callbacks stay on the worker thread, but their moment is this frame's: the frame
    // goes on once the worker has run them, so game time alone decides what a run sees.
    if (toWorker && inStep) drainWorker();
    // Callbacks queued now for later frames (a close handler's new load) wait for the next pump.
    for (Task& task : onMain) runTask(task);
}

double SimulatedNetwork::now() {
    std::lock_guard lock(mutex_);
    return now_;
}

void SimulatedNetwork::workerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        workerWake_.wait(lock, [this] { return stop_ || !workerQueue_.empty(); });
        if (stop_) return;
        Task task = std::move(workerQueue_.front());
        workerQueue_.pop_front();
        // Set before unlocking: the queue may already be empty while this task still runs, and
        // drainWorker() needs the flag to see that.
        workerBusy_ = true;
        lock.unlock();
        runTask(task);
        lock.lock();
        workerBusy_ = false;
        workerIdle_.notify_all();
    }
}

void SimulatedNetwork::drainWorker() {
    std::unique_lock lock(mutex_);
    workerIdle_.wait(lock, [this] { return workerQueue_.empty() && !workerBusy_; });
}

void SimulatedNetwork::reset() {
    // Taken out under the lock and dropped after it, since dropping them runs destructors of
    // whatever the game's handlers captured.
    std::deque<Task> queue;
    std::map<std::pair<double, uint64_t>, Task> scheduled;
    std::map<uint64_t, AdRecord> ads;
    std::map<uint64_t, BannerRecord> banners;
    std::optional<ShownAd> shown;
    std::function<void(std::optional<AdInspectorError>)> inspectorClosed;
    {
        std::unique_lock lock(mutex_);
        // The order matters. The new generation blocks tasks not yet started, and emptying the
        // queue stops the worker from taking another. The wait releases the mutex, so a handler
        // still running may schedule more; the remaining containers are swapped out only
        // afterwards to catch that as well. Ids keep counting, so handles from before the reset
        // match no new record.
        ++generation_;
        queue.swap(workerQueue_);
        workerIdle_.wait(lock, [this] { return !workerBusy_; });
        scheduled.swap(scheduled_);
        ads.swap(ads_);
        banners.swap(banners_);
        shown.swap(shown_);
        inspectorClosed.swap(inspectorClosed_);
        inspectorOpen_ = false;
        requests_.clear();
        units_.clear();
        configuration_ = {};
        mainThread_ = false;
        deliveryInStep_ = false;
        now_ = 0;
    }
    // Takes the mutex itself, hence outside the block; it also reseeds the generators.
    setSettings(defaultSettings());
}

std::vector<RecordedRequest> SimulatedNetwork::requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace platform::adnet
