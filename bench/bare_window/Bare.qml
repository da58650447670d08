import QtQuick
import QtQuick.Controls

ApplicationWindow {
    objectName: "bareWindow"
    width: 1400
    height: 900
    visible: true
    title: "bare"
    Label {
        anchors.centerIn: parent
        text: "bare window"
    }
}
