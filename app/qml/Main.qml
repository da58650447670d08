import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 1400
    height: 900
    visible: true
    title: "Brevane加速器"
    color: "white"

    Label {
        anchors.centerIn: parent
        text: "Brevane加速器"
    }
}
