/*
 * Gives the game a handle to one banner whose changing state lives in SimulatedNetwork. The view
 * itself holds its identity and event members; its operations pass the id on, and the network
 * looks up the record behind it.
 */
#include "platform/services/adnet/banner_view.h"

#include "platform/services/adnet/simulated_network.h"

namespace platform::adnet {

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position, uint64_t id)
    : unitId_(std::move(unitId)), size_(size), position_(position), id_(id) {}

// The id comes first because the view is built with it. The network record therefore exists
// briefly without a view, until registerBanner() attaches one. The network refers to the view
// weakly, so the returned pointer is what keeps it alive between loads.
std::shared_ptr<BannerView> BannerView::create(const std::string& unitId, AdSize size,
                                               AdPosition position) {
    SimulatedNetwork& network = SimulatedNetwork::get();
    const uint64_t id = network.createBanner(unitId, size, position);
    std::shared_ptr<BannerView> view = SimulatedNetwork::makeView(unitId, size, position, id);
    network.registerBanner(view);
    return view;
}

void BannerView::loadAd(const AdRequest& request) {
    SimulatedNetwork::get().loadBanner(id_, request);
}

void BannerView::show() {
    SimulatedNetwork::get().setBannerVisible(id_, true);
}
void BannerView::hide() {
    SimulatedNetwork::get().setBannerVisible(id_, false);
}
void BannerView::destroy() {
    SimulatedNetwork::get().destroyBanner(id_);
}
bool BannerView::isVisible() const {
    return SimulatedNetwork::get().bannerVisible(id_);
}

std::optional<ResponseInfo> BannerView::getResponseInfo() const {
    return SimulatedNetwork::get().bannerResponse(id_);
}

}  // namespace platform::adnet
