import QtQuick
import Brevane

// The bare shell used while the full desktop shell (ShellRouterPc) is not part of the build: the shell's
// navigator over the whole page, on the shell's grey.
Rectangle {
    objectName: "shellFrame"
    color: Theme.color("page")
    property string location: Router.shellLocation
    ShellNavigator {
        anchors.fill: parent
        anchors.margins: 20
    }
}
