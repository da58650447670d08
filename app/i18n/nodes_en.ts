<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>ChangeNodeTip</name>
    <message>
        <location filename="../qml/page/mode/ChangeNodeTip.qml" line="17"/>
        <source>温馨提示</source>
        <translation>Warm Tips</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/ChangeNodeTip.qml" line="33"/>
        <source>是否断开当前节点，选择其它节点？</source>
        <translation>Do you want to disconnect the current node and select another node?</translation>
    </message>
</context>
<context>
    <name>FilterNodeList</name>
    <message>
        <location filename="../qml/page/mode/FilterNodeList.qml" line="44"/>
        <source>所有节点</source>
        <translation>All nodes</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/FilterNodeList.qml" line="45"/>
        <source>收藏</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/FilterNodeList.qml" line="46"/>
        <source>免费节点</source>
        <translation>Free nodes</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/FilterNodeList.qml" line="47"/>
        <source>VIP节点</source>
        <translation>VIP nodes</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/FilterNodeList.qml" line="48"/>
        <source>SVIP节点</source>
        <translation>SVIP nodes</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/FilterNodeList.qml" line="110"/>
        <source>全部</source>
        <translation>All</translation>
    </message>
</context>
<context>
    <name>GlobalModeNotice</name>
    <message>
        <location filename="../qml/page/mode/GlobalModeNotice.qml" line="15"/>
        <source>全局模式须知</source>
        <translation>Global mode notice</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/GlobalModeNotice.qml" line="27"/>
        <source>全部网络流量将会通过代理服务器，会导致访问国内网站速度降低。</source>
        <translation>All network traffic will pass through the proxy server, which will lead to slower access to domestic websites.</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/GlobalModeNotice.qml" line="45"/>
        <source>不再提示</source>
        <translation>Absent prompt</translation>
    </message>
</context>
<context>
    <name>Mode</name>
    <message>
        <location filename="../qml/page/mode/Mode.qml" line="36"/>
        <source>模式和位置</source>
        <translation>Mode and position</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/Mode.qml" line="53"/>
        <source>自动匹配最快路线</source>
        <translation>Auto-select Route</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/Mode.qml" line="138"/>
        <source>信号强度 %1</source>
        <translation>Signal strength %1</translation>
    </message>
</context>
<context>
    <name>ModeHeader</name>
    <message>
        <location filename="../qml/page/mode/ModeHeader.qml" line="39"/>
        <source>智能模式</source>
        <translation>Intelligent mode</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/ModeHeader.qml" line="40"/>
        <source>全局代理</source>
        <translation>Global Mode</translation>
    </message>
</context>
<context>
    <name>ModeHeaderController</name>
    <message>
        <location filename="../src/ui/nodes/mode_header_controller.cpp" line="32"/>
        <source>自动获取属地失败,暂不支持智能模式,请重启程序！</source>
        <translation>Location auto-detect failed. Smart mode not supported yet. Restart the app!</translation>
    </message>
</context>
<context>
    <name>NodeDialog</name>
    <message>
        <location filename="../qml/page/mode/NodeDialog.qml" line="11"/>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/NodeDialog.qml" line="12"/>
        <source>确认切换</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/NodeDialog.qml" line="48"/>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>RenderNodeList</name>
    <message>
        <location filename="../qml/page/mode/RenderNodeList.qml" line="39"/>
        <source>还没有收藏的节点</source>
        <translation>No favourite nodes yet</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/RenderNodeList.qml" line="39"/>
        <source>暂无节点</source>
        <translation>No nodes</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/RenderNodeList.qml" line="70"/>
        <source>已展开</source>
        <translation>Expanded</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/RenderNodeList.qml" line="70"/>
        <source>已收起</source>
        <translation>Collapsed</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/RenderNodeList.qml" line="125"/>
        <source>信号强度 %1</source>
        <translation>Signal strength %1</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/RenderNodeList.qml" line="267"/>
        <source>取消收藏</source>
        <translation>Remove from favourites</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/RenderNodeList.qml" line="267"/>
        <source>加入收藏</source>
        <translation>Add to favourites</translation>
    </message>
</context>
<context>
    <name>RenderNodeListController</name>
    <message>
        <location filename="../src/ui/nodes/render_node_list_controller.cpp" line="127"/>
        <source>超时</source>
        <translation>Time out</translation>
    </message>
</context>
<context>
    <name>UpgradeDialog</name>
    <message>
        <location filename="../qml/page/mode/UpgradeDialog.qml" line="16"/>
        <source>温馨提示</source>
        <translation>Warm Tips</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/UpgradeDialog.qml" line="17"/>
        <source>去升级</source>
        <translation>Upgrade Now</translation>
    </message>
    <message>
        <location filename="../qml/page/mode/UpgradeDialog.qml" line="59"/>
        <source>%1秒后自动跳转</source>
        <translation>Automatically jump after %1 seconds.</translation>
    </message>
</context>
</TS>
