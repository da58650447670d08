import QtQuick
import Brevane

// The desktop shell's own navigator: the routes that live inside the shell, cross-fading over 300 ms.
// The shell frame places it where its routed page goes.
RouterView {
    objectName: "shellNavigator"
    routeLayer: "shell"
    crossFade: true
    clip: true
}
