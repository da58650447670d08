import QtQuick
import Brevane

// One routed page: loads the route's screen and hands it the route's extra data when it declares `extra`
// (and its path when it declares `routePath`).
Item {
    id: page
    property string path
    property var extra: ({})
    property url source

    Loader {
        id: loader
        objectName: "routeLoader"
        anchors.fill: parent
        source: page.source
        onLoaded: {
            if ("extra" in item)
                item.extra = page.extra
            if ("routePath" in item)
                item.routePath = page.path
        }
    }
}
