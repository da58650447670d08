import QtQuick
import Brevane

// "/app_loader": the loading animation while the configuration, release, session and nodes load.
Item {
    id: screen
    objectName: "appLoader"
    LoadingPicture {}
    Component.onCompleted: StartupFlow.appLoaderShown(screen)
}
