import QtQuick
import Brevane

// The terms of service.
DocumentModal {
    objectName: "termsModal"
    title: qsTr("服务条款")
    documentName: "service_terms_content"
}
