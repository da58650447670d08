import QtQuick
import QtQuick.Controls
import Brevane

// MyApp: the application root. The window's title, the product font for every text, the purple theme,
// the router's screens and the overlay that shows toasts and dialogs.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 1400
    height: 900
    // Shown by the window manager once sized and placed (start-up, desktop), so the first frame is already
    // at its final size and place, drawn in the start-up screen's background colour.
    visible: false
    title: "Brevane加速器"
    color: Theme.color("background")
    font.family: Theme.fontFamily
    font.pixelSize: 14

    palette.window: Theme.color("background")
    palette.base: Theme.color("card")
    palette.text: Theme.color("text")
    palette.windowText: Theme.color("text")
    palette.buttonText: Theme.color("text")
    palette.highlight: Theme.color("primary")

    // The language is applied by LocaleProvider (translator and retranslate); reading it here creates the
    // store, with the stored or the system language, before the first screen is drawn.
    readonly property string language: LocaleProvider.locale

    RouterView {
        id: screens
        objectName: "topNavigator"
        anchors.fill: parent
        routeLayer: "top"
    }

    OverlayHost {
        id: overlay
    }

    Component.onCompleted: Router.start()
}
