#include "ShareCapture.h"

#include <utility>

#include "GameState.h"
#include "tarnel/base/Log.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/scene/RenderTexture.h"

bool captureStageToFile(tarnel::Node& stage, const std::vector<tarnel::Node*>& leaveOut, const std::string& file) {
    tarnel::RenderTexture* picture =
        tarnel::RenderTexture::create(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
    if (!picture) {
        tarnel::log("share: no picture to draw %s into", file.c_str());
        return false;
    }
    picture->setPosition(tarnel::Vec2(kDesignWidth / 2, kDesignHeight / 2));
    // Opaque wherever the stage covers it, as on screen: a straight-alpha blend (the mask reveal)
    // would otherwise leave alpha below one along its faded edges, and the PNG a halo there.
    picture->setCoverageAlpha(true);

    std::vector<std::pair<tarnel::RefPtr<tarnel::Node>, bool>> hidden;
    for (tarnel::Node* node : leaveOut) {
        if (node) hidden.emplace_back(node, node->isVisible());
    }
    for (const auto& [node, visible] : hidden) node->setVisible(false);
    const float scaleY = stage.getScaleY();
    stage.setScaleY(1);
    picture->beginWithClear(0, 0, 0, 0);
    picture->visitNode(&stage);
    picture->end();
    // Each node gets back the visibility it had, so one the stage had hidden stays hidden.
    for (const auto& [node, visible] : hidden) node->setVisible(visible);
    stage.setScaleY(scaleY);

    return picture->saveToFile(file);
}
