import QtQuick
import Brevane

// The terms of service.
MemberServiceModal {
    objectName: "termsModal"
    title: qsTr("服务条款")
    documentName: "service_terms_content"
}
