import QtQuick
import Brevane

// "/api_detect": the loading animation while the start-up logic finds a service address.
Item {
    id: screen
    objectName: "apiDetect"
    LoadingPicture {}
    Component.onCompleted: StartupFlow.apiDetectShown(screen)
}
