import QtQuick
import Brevane

// "/app_loader": the loading animation while the configuration, release, session and nodes load.
Item {
    id: screen
    objectName: "appLoader"
    LoadingPicture {}
    // The shell and the home page are compiled in the engine's loading thread while the loads run, so going
    // home only has to create them; held until this screen goes.
    readonly property var preloaded: [
        Qt.createComponent(Router.shellUrl(), Component.Asynchronous),
        Qt.createComponent(Router.screenUrl("/home"), Component.Asynchronous)
    ]
    Component.onCompleted: StartupFlow.appLoaderShown(screen)
}
