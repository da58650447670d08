import QtQuick

// The start-up animation, stretched over the whole window.
AnimatedImage {
    objectName: "loadingPicture"
    anchors.fill: parent
    source: "qrc:/assets/images/loading.gif"
    fillMode: Image.Stretch
    playing: visible
    Accessible.role: Accessible.Animation
    Accessible.name: qsTr("加载中")
}
